/*
 * Checks the fake's event services: notification order, groups, timers, waits and the rules on
 * priority levels. Most tests create events whose notify function appends to a shared list, then
 * signal them or move the fake clock and compare the list. Time stands still until a test advances
 * it, stalls or waits, so the recorded times are exact. Created events are remembered and closed
 * in TearDown.
 */
#include <gmock/gmock.h>

#include <vector>

#include "platform/services.h"
#include "tests/firmware/firmware_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class EventsTest : public FirmwareTest {
 protected:
  // Passed to the firmware as the event's context pointer, so it has to stay alive for as long as
  // the event can still notify.
  struct Note {
    EventsTest* test;
    int id;
  };

  // Notes the priority level and clock as they are during the callback, which shows when a delayed
  // notification really ran, not when it was signalled.
  static void EFIAPI Record(EFI_EVENT, void* context) {
    auto* note = static_cast<Note*>(context);
    note->test->order.push_back({note->id, note->test->fake.Events().CurrentTpl(), note->test->fake.Events().Now()});
  }

  // Without a note the event gets no notify function, which suits a plain timer. A null group
  // makes an ordinary, ungrouped event. The handle is stored for TearDown, so a test must not
  // close it as well.
  EFI_EVENT Create(UINT32 type, EFI_TPL tpl, Note* note, const EFI_GUID* group = nullptr) {
    EFI_EVENT event = nullptr;
    EXPECT_EQ(fake.BootServices()->CreateEventEx(type, tpl, note ? Record : nullptr, note, group, &event), EFI_SUCCESS);
    created.push_back(event);
    return event;
  }

  // Closes the events before the base class runs its own end-of-test checks. A handle that was
  // already closed would fail here.
  void TearDown() override {
    for (EFI_EVENT event : created) EXPECT_EQ(fake.BootServices()->CloseEvent(event), EFI_SUCCESS);
    FirmwareTest::TearDown();
  }

  struct Fired {
    int id;
    // The level the callback ran at, and below it the clock in units of 100 ns.
    EFI_TPL tpl;
    UINT64 at;
    bool operator==(const Fired&) const = default;
  };
  std::vector<Fired> order;
  std::vector<EFI_EVENT> created;
};

TEST_F(EventsTest, NotificationsWaitForRestoreAndRunHighestLevelFirst) {
  Note callback{this, 1};
  Note notify{this, 2};
  Note callbackToo{this, 3};
  EFI_EVENT a = Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &callback);
  EFI_EVENT b = Create(EVT_NOTIFY_SIGNAL, TPL_NOTIFY, &notify);
  EFI_EVENT c = Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &callbackToo);
  // A notification runs when the current level is below its own. At TPL_NOTIFY even b has to wait,
  // because its level is equal, not higher.
  const EFI_TPL old = fake.BootServices()->RaiseTPL(TPL_NOTIFY);
  for (EFI_EVENT event : {a, b, c}) ASSERT_EQ(fake.BootServices()->SignalEvent(event), EFI_SUCCESS);
  EXPECT_TRUE(order.empty());
  fake.BootServices()->RestoreTPL(old);
  // b comes first for its higher level although it was signalled second; a and c share a level and
  // keep their signalling order. The clock never moved, so the times are 0.
  EXPECT_EQ(order, (std::vector<Fired>{{2, TPL_NOTIFY, 0}, {1, TPL_CALLBACK, 0}, {3, TPL_CALLBACK, 0}}));
  // Below the event's level a signal runs the notify at once.
  ASSERT_EQ(fake.BootServices()->SignalEvent(a), EFI_SUCCESS);
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(EventsTest, SignallingAGroupMemberSignalsTheWholeGroupInCreationOrder) {
  static constexpr EFI_GUID kGroup = {0xABCD, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
  Note first{this, 1};
  Note second{this, 2};
  Note outsider{this, 3};
  EFI_EVENT member = Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &first, &kGroup);
  Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &second, &kGroup);
  // Has the same type and level but no group, so signalling the group must leave it alone.
  Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &outsider);
  ASSERT_EQ(fake.BootServices()->SignalEvent(member), EFI_SUCCESS);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].id, 1);
  EXPECT_EQ(order[1].id, 2);
}

TEST_F(EventsTest, TimersFireAsTheClockPassesThem) {
  Note once{this, 1};
  Note periodic{this, 2};
  EFI_EVENT relative = Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &once);
  EFI_EVENT repeating = Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &periodic);
  constexpr UINT64 kMs = FakeEvents::kUnitsPerMillisecond;
  ASSERT_EQ(fake.BootServices()->SetTimer(relative, TimerRelative, 25 * kMs), EFI_SUCCESS);
  ASSERT_EQ(fake.BootServices()->SetTimer(repeating, TimerPeriodic, 10 * kMs), EFI_SUCCESS);
  // Stops 1 ms short of the first period.
  fake.AdvanceClock(9);
  EXPECT_TRUE(order.empty());
  fake.AdvanceClock(21);
  // The clock is now at 9 + 21 = 30 ms. It halts at the due times on the way, so the callbacks see
  // 10, 20, 25 and 30 ms instead of all seeing 30.
  EXPECT_EQ(order, (std::vector<Fired>{{2, TPL_CALLBACK, 10 * kMs},
                                       {2, TPL_CALLBACK, 20 * kMs},
                                       {1, TPL_CALLBACK, 25 * kMs},
                                       {2, TPL_CALLBACK, 30 * kMs}}));
  // Left running, the periodic timer would fire ten more times, at 40 to 130 ms, during the stall
  // below.
  ASSERT_EQ(fake.BootServices()->SetTimer(repeating, TimerCancel, 0), EFI_SUCCESS);
  ASSERT_EQ(fake.BootServices()->Stall(100'000), EFI_SUCCESS);  // stalling moves the clock too
  EXPECT_EQ(order.size(), 4u);
  EXPECT_EQ(fake.Events().Now(), 130 * kMs);
}

TEST_F(EventsTest, ATimerDueWhileRaisedNotifiesOnRestore) {
  Note note{this, 1};
  EFI_EVENT timer = Create(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &note);
  // The timer is set in 100 ns units but Stall counts microseconds: it is due at 10, and stalling
  // 5 microseconds takes the clock to 50.
  ASSERT_EQ(fake.BootServices()->SetTimer(timer, TimerRelative, 10), EFI_SUCCESS);
  const EFI_TPL old = fake.BootServices()->RaiseTPL(TPL_CALLBACK);
  ASSERT_EQ(fake.BootServices()->Stall(5), EFI_SUCCESS);
  EXPECT_TRUE(order.empty());
  fake.BootServices()->RestoreTPL(old);
  // The time is 50, when the level dropped, and not 10, when the timer came due.
  EXPECT_EQ(order, (std::vector<Fired>{{1, TPL_CALLBACK, 50}}));
}

TEST_F(EventsTest, WaitForEventJumpsToTheTimerAndRefusesAboveApplicationLevel) {
  EFI_EVENT timer = Create(EVT_TIMER, 0, nullptr);
  ASSERT_EQ(fake.BootServices()->SetTimer(timer, TimerRelative, 5'000'000), EFI_SUCCESS);
  // Starts at a value the call cannot return for a single event, so the later 0 proves it was
  // written.
  UINTN index = 9;
  // Waiting is allowed at application level alone, so the same call fails here and works after the
  // restore.
  const EFI_TPL old = fake.BootServices()->RaiseTPL(TPL_CALLBACK);
  EXPECT_EQ(fake.BootServices()->WaitForEvent(1, &timer, &index), EFI_UNSUPPORTED);
  fake.BootServices()->RestoreTPL(old);
  ASSERT_EQ(fake.BootServices()->WaitForEvent(1, &timer, &index), EFI_SUCCESS);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(fake.Events().Now(), 5'000'000u);
  // Waiting consumed the signal; nothing can signal it again.
  EXPECT_EQ(fake.BootServices()->CheckEvent(timer), EFI_NOT_READY);
  // The one-shot timer is spent and no idle handler is set, so the fake reports a fault and
  // returns where real firmware would hang.
  EXPECT_EQ(fake.BootServices()->WaitForEvent(1, &timer, &index), EFI_NOT_READY);
  EXPECT_THAT(fake.Faults().Take(), ElementsAre(HasSubstr("wait forever")));
}

TEST_F(EventsTest, WaitNotifyRunsOnEveryCheckUntilItSignals) {
  struct Poll {
    int calls = 0;
  } poll;
  EFI_EVENT event = nullptr;
  // The notify runs when the event is checked and found unsignalled. The lambda captures nothing,
  // as it must convert to a plain function pointer, so it reaches its counter through the context
  // and the firmware through LibraryServices.
  ASSERT_EQ(fake.BootServices()->CreateEvent(
                EVT_NOTIFY_WAIT, TPL_NOTIFY,
                [](EFI_EVENT self, void* context) {
                  if (++static_cast<Poll*>(context)->calls == 3)
                    IgnoreStatus(LibraryServices.BootServices->SignalEvent(self));
                },
                &poll, &event),
            EFI_SUCCESS);
  created.push_back(event);
  UINTN index = 0;
  // Does nothing itself but gives the wait an idle step to repeat; the test above shows a wait
  // with neither handler nor timer ending in a fault.
  fake.Events().SetIdleHandler([] {});
  ASSERT_EQ(fake.BootServices()->WaitForEvent(1, &event, &index), EFI_SUCCESS);
  EXPECT_EQ(poll.calls, 3);
}

TEST_F(EventsTest, StrictAboutPriorityAndEventHandles) {
  EFI_EVENT event = nullptr;
  EXPECT_EQ(fake.BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, nullptr, nullptr, &event),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.BootServices()->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_HIGH_LEVEL, Record, nullptr, &event),
            EFI_INVALID_PARAMETER);
  Note note{this, 0};
  EFI_EVENT signal = Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, &note);
  // An event of the notify-on-signal type cannot be checked, and without EVT_TIMER it cannot carry
  // a timer.
  EXPECT_EQ(fake.BootServices()->CheckEvent(signal), EFI_INVALID_PARAMETER);
  EXPECT_EQ(fake.BootServices()->SetTimer(signal, TimerRelative, 1), EFI_INVALID_PARAMETER);
  const EFI_TPL old = fake.BootServices()->RaiseTPL(TPL_NOTIFY);
  // Raising to a lower level is a fault, yet it returns the old level and takes effect. The
  // current level is then 8, which makes the restore to 16 a second fault; the last restore goes
  // down as it should.
  EXPECT_EQ(fake.BootServices()->RaiseTPL(TPL_CALLBACK), TPL_NOTIFY);
  fake.BootServices()->RestoreTPL(TPL_NOTIFY);
  fake.BootServices()->RestoreTPL(old);
  EFI_EVENT closed = nullptr;
  // Bypasses Create because the test closes this event itself.
  ASSERT_EQ(fake.BootServices()->CreateEvent(0, 0, nullptr, nullptr, &closed), EFI_SUCCESS);
  ASSERT_EQ(fake.BootServices()->CloseEvent(closed), EFI_SUCCESS);
  EXPECT_EQ(fake.BootServices()->CloseEvent(closed), EFI_INVALID_PARAMETER);
  EXPECT_THAT(fake.Faults().Take(), ElementsAre(HasSubstr("RaiseTPL to 8 from 16"),
                                                HasSubstr("RestoreTPL to 16 from 8"), HasSubstr("CloseEvent")));
}

}  // namespace
