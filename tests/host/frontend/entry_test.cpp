// The text entry box and the date and time dialog through the event loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "boot/frontend_upcalls.h"
#include "engine/engine.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/edit_box_dialog.h"
#include "frontend/item_events.h"
#include "frontend/page_display.h"
#include "tests/host/frontend/dialog_fixture.h"

namespace {

constexpr uint32_t kTitleRow = 0x9004, kPromptRow = 0x9005, kOkRow = 0x9007, kCancelRow = 0x9008;
// String ids that the tests pass on each call. They resolve to texts only when a handle comes with
// them.
constexpr EFI_STRING_ID kEnterPassword = 0x13, kCreateNewPassword = 0x44;

class EditBoxDialogTest : public DialogsTest {
 protected:
  // A scan code of zero marks a key that carries a character.
  void Type(std::u16string_view text) {
    for (const char16_t c : text) Key(0, c);
  }
  // The box starts with the buffer's text.
  std::u16string Edit(EFI_HII_HANDLE handle, UINTN length, const std::function<void()>& script,
                      std::u16string_view start = u"") {
    // The buffer is larger than the lengths the tests pass and starts zeroed, so the text read
    // back has an end mark even when the box fills its whole length.
    CHAR16 buffer[16] = {};
    std::copy(start.begin(), start.end(), buffer);
    // The input is queued before the box opens, because ShowEditBox runs the event loop and
    // returns only once the box has closed.
    script();
    EXPECT_EQ(ShowEditBox(handle, kEnterPassword, kCreateNewPassword, buffer, length), EFI_SUCCESS);
    // Besides the text, each run checks that all scripted input was used, that the earlier page is
    // back and that no popup is still marked active.
    EXPECT_TRUE(input.Done());
    EXPECT_EQ(Pages.current, &page_);
    EXPECT_EQ(Session.modal_popup_active, 0);
    return buffer;
  }
};

TEST_F(EditBoxDialogTest, TheTypedTextReachesTheBufferOnlyWhenCommitted) {
  EXPECT_EQ(Edit(nullptr, 8,
                 [&] {
                   Type(u"abc");
                   Enter();
                 }),
            u"abc");
  EXPECT_EQ(Edit(nullptr, 8,
                 [&] {
                   Type(u"xyz");
                   // The row is looked up inside the callback because the box's tree is ready only
                   // once the box is open. An earlier lookup would use a root that is not there
                   // yet.
                   input.Then([&] { Click(*Row(EditBoxDialog.root, kOkRow)); });
                 }),
            u"xyz");
  // Cut to the buffer's length.
  EXPECT_EQ(Edit(nullptr, 4,
                 [&] {
                   // The length counts characters without an end mark: with a length of 4, all
                   // four places hold text.
                   Type(u"abcdef");
                   Enter();
                 }),
            u"abcd");
  // Typing goes on after the text already in the buffer, so "old" and z give "oldz".
  EXPECT_EQ(Edit(
                nullptr, 8,
                [&] {
                  Type(u"z");
                  Enter();
                },
                u"old"),
            u"oldz");
  // Escape, like the Cancel button below, drops what was typed, and the caller's buffer keeps its
  // old text.
  EXPECT_EQ(Edit(
                nullptr, 8,
                [&] {
                  Type(u"lost");
                  Escape();
                },
                u"old"),
            u"old");
  EXPECT_EQ(Edit(
                nullptr, 8,
                [&] {
                  Type(u"lost");
                  input.Then([&] { Click(*Row(EditBoxDialog.root, kCancelRow)); });
                },
                u"old"),
            u"old");
}

TEST_F(EditBoxDialogTest, ACallersTitleIsShownAndTheBoxKeepsItsOwnTexts) {
  // Both runs pass the same two string ids. With a handle the box shows those strings, and without
  // one it falls back to its own texts.
  Edit(EngineHiiHandle, 8, [&] {
    input.Then([&] {
      EXPECT_EQ(TextOf(*Row(EditBoxDialog.root, kTitleRow)), u"Enter Password");
      EXPECT_EQ(TextOf(*Row(EditBoxDialog.root, kPromptRow)), u"Create New Password");
      Snapshot("edit_box");
    });
    // Queued after the checks, so they run while the box is still open.
    Escape();
  });
  Edit(nullptr, 8, [&] {
    input.Then([&] {
      EXPECT_EQ(TextOf(*Row(EditBoxDialog.root, kTitleRow)), u"Edit Box");
      EXPECT_EQ(TextOf(*Row(EditBoxDialog.root, kPromptRow)), u"Please input..............");
    });
    Escape();
  });
  CHAR16 buffer[4] = u"";
  // A null buffer and a zero length are each refused. No input is queued for these calls, so they
  // have to return without waiting for any.
  EXPECT_EQ(ShowEditBox(nullptr, 0, 0, nullptr, 4), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowEditBox(nullptr, 0, 0, buffer, 0), EFI_INVALID_PARAMETER);
}

TEST_F(EditBoxDialogTest, AHundredEntriesLeaveThePoolAsTheFirstDid) {
  // The first entry fills what lives for the session (the box's caches).
  Edit(nullptr, 8, [&] {
    Type(u"a");
    Enter();
  });
  const UINTN blocks = fake.Pool().LiveBlocks();
  for (int i = 0; i < 100; ++i) {
    Edit(nullptr, 8, [&] {
      Type(u"a");
      Enter();
    });
  }
  // One block left behind per entry would show here as a hundred more than the count taken after
  // the first.
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks);
}

struct ClampCase {
  uint32_t field;
  int32_t value;
  EFI_TIME before;
  EFI_TIME after;
};

EFI_TIME Time(UINT16 year, UINT8 month, UINT8 day, UINT8 hour = 0, UINT8 minute = 0, UINT8 second = 0) {
  // Zeroes the members that have no parameter, such as the nanoseconds and the time zone.
  EFI_TIME time{};
  time.Year = year;
  time.Month = month;
  time.Day = day;
  time.Hour = hour;
  time.Minute = minute;
  time.Second = second;
  return time;
}

// Compares the date and time down to the second and ignores nanoseconds, time zone and daylight.
bool Same(const EFI_TIME& a, const EFI_TIME& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Hour == b.Hour && a.Minute == b.Minute &&
         a.Second == b.Second;
}

TEST(DateTimeFieldTest, StoredFieldsKeepToTheirRangesAndTheDayToItsMonth) {
  namespace F = DateTimeField;
  // Years stay within 1998 to 2097, and months and days go to the nearest limit. After a change of
  // month or year the day is cut to the month's length: 31 becomes 29 in February 2024, a leap
  // year, and 28 in February 2097. Hours and minutes behave differently: 24 and 60 become 0, not
  // 23 and 59.
  const ClampCase cases[] = {
      {F::kYear, 2500, Time(2024, 1, 1), Time(2097, 1, 1)},
      {F::kYear, 1980, Time(2024, 1, 1), Time(1998, 1, 1)},
      {F::kMonth, 4, Time(2024, 1, 31), Time(2024, 4, 30)},
      {F::kMonth, 2, Time(2024, 3, 31), Time(2024, 2, 29)},
      {F::kMonth, 2, Time(2097, 3, 31), Time(2097, 2, 28)},
      {F::kMonth, 0, Time(2024, 5, 5), Time(2024, 1, 5)},
      {F::kMonth, 13, Time(2024, 5, 5), Time(2024, 12, 5)},
      {F::kYear, 2097, Time(2000, 2, 29), Time(2097, 2, 28)},
      {F::kDay, 29, Time(2000, 2, 1), Time(2000, 2, 29)},
      {F::kDay, 0, Time(2000, 2, 9), Time(2000, 2, 1)},
      {F::kHour, 24, Time(2000, 1, 1, 5), Time(2000, 1, 1, 0)},
      {F::kMinute, 60, Time(2000, 1, 1, 5, 7), Time(2000, 1, 1, 5, 0)},
      {F::kSecond, 59, Time(2000, 1, 1, 5, 7, 1), Time(2000, 1, 1, 5, 7, 59)},
  };
  for (const ClampCase& c : cases) {
    EFI_TIME time = c.before;
    StoreDateTimeField(time, c.field, c.value);
    EXPECT_TRUE(Same(time, c.after)) << std::hex << c.field << " " << std::dec << c.value;
  }
}

class DateTimeDialogTest : public DialogsTest {
 protected:
  uint32_t kYearRow = 0xA007, kMonthRow = 0xA00A, kDayRow = 0xA00D, kSecondRow = 0xA017, kSaveRow = 0xA019,
           kCancelRow = 0xA01A;
  int32_t Shown(uint32_t row) {
    ItemValue value = DateTimeFieldValue(*Row(DateTimeDialog.root, row)->descriptor);
    // Stands for a box without a value, as no date or time field can be negative.
    int16_t number = -1;
    if (value.bytes) std::memcpy(&number, value.bytes.Get(), sizeof(number));
    return number;
  }
  // The page tick of the dialog, as its page container gives it.
  void Tick() { OnItemWidgetEvent(DateTimeDialog.root->descriptor, WidgetNotifyCode::kPageTick, std::nullopt); }
};

TEST_F(DateTimeDialogTest, TheBoxesFollowTheClockUntilEditingAndSaveSetsItOnce) {
  // The clock is set before the dialog opens, since the boxes take their first values from it.
  fake.Runtime().SetClock(Time(2024, 1, 31, 10, 20, 30));
  OpenDateTimeDialog(nullptr);
  ASSERT_EQ(Pages.current, DateTimeDialog.root);
  EXPECT_EQ(Shown(kSecondRow), 30);
  fake.Runtime().SetClock(Time(2024, 1, 31, 10, 20, 31));
  Tick();
  EXPECT_EQ(Shown(kSecondRow), 31);
  Pass();
  Snapshot("date_time");
  // Typing in a box stops the following; the day follows the month.
  input.Then([&] { BroadcastSetFocus(GetApplication(), LayerOf(*Row(DateTimeDialog.root, kMonthRow))); });
  // Two backspaces empty the box whether the month is shown with one digit or two. Then 4 is typed
  // and Enter commits it.
  Key(0, u'\b');
  Key(0, u'\b');
  Key(0, u'4');
  Enter();
  Play();
  EXPECT_EQ(DateTimeDialog.follows_clock, 0);
  EXPECT_EQ(Shown(kMonthRow), 4);
  // The day was 31, and April has 30 days.
  EXPECT_EQ(Shown(kDayRow), 30);
  fake.Runtime().SetClock(Time(2024, 1, 31, 10, 20, 45));
  Tick();
  // The clock has moved on to 45, but once a field was edited the tick no longer copies it into
  // the boxes.
  EXPECT_EQ(Shown(kSecondRow), 31);
  // This is the range of the day row. Its maximum follows the edited month, so it is 30 where
  // January would allow 31.
  auto* month = static_cast<RangeBinding*>(BuildDateTimeFieldBinding(*Row(DateTimeDialog.root, kDayRow)->descriptor));
  ASSERT_NE(month, nullptr);
  EXPECT_EQ(month->maximum, 30U);
  FreeBindingRecord(month, month->kind);
  input.Then([&] { Click(*Row(DateTimeDialog.root, kSaveRow)); });
  Play();
  // Save writes what the boxes hold, so the second is the 31 at which they stopped and not the
  // clock's 45.
  EXPECT_TRUE(Same(fake.Runtime().Clock(), Time(2024, 4, 30, 10, 20, 31)));
  EXPECT_EQ(Pages.current, &page_);
}

TEST_F(DateTimeDialogTest, CancelLeavesTheClockAndReopeningFollowsItAgain) {
  fake.Runtime().SetClock(Time(2030, 6, 15, 8, 0, 0));
  OpenDateTimeDialog(nullptr);
  // Commits straight to the field without going through the loop. 2040 is within the range, so it
  // is stored as given.
  CommitDateTimeField(*Row(DateTimeDialog.root, kYearRow)->descriptor, 2040);
  EXPECT_EQ(Shown(kYearRow), 2040);
  input.Then([&] { Click(*Row(DateTimeDialog.root, kCancelRow)); });
  Play();
  EXPECT_TRUE(Same(fake.Runtime().Clock(), Time(2030, 6, 15, 8, 0, 0)));
  EXPECT_EQ(Pages.current, &page_);
  OpenDateTimeDialog(nullptr);
  // Opening starts afresh: it follows the clock again and drops the 2040 left from the cancelled
  // edit.
  EXPECT_EQ(DateTimeDialog.follows_clock, 1);
  EXPECT_EQ(Shown(kYearRow), 2030);
  // A clock that cannot be read leaves the boxes as they were.
  fake.Runtime().SetClockStatus(EFI_DEVICE_ERROR);
  Tick();
  EXPECT_EQ(Shown(kYearRow), 2030);
}

}  // namespace
