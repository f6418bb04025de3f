// Task priority, events, event groups and timers over a virtual clock.
//
// Notify functions run as on real firmware: a signalled event's notify is
// queued at its TPL and runs at once when the current TPL is below it,
// otherwise when RestoreTPL lowers the TPL under it, highest level first and
// in signal order within a level. The clock counts 100 ns units and moves
// only when a test advances it, when code stalls, or when WaitForEvent has
// nothing to return and jumps to the next timer.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/uefi/system_table.h"
#include "tests/firmware/fault_log.h"

inline constexpr EFI_GUID EFI_EVENT_GROUP_EXIT_BOOT_SERVICES = {
    0x27ABF055, 0xB1B8, 0x4C26, {0x80, 0x48, 0x74, 0x8F, 0x37, 0xBA, 0xA2, 0xDF}};

class FakeEvents {
 public:
  static constexpr UINT64 kUnitsPerMicrosecond = 10;
  static constexpr UINT64 kUnitsPerMillisecond = 10'000;
  // A timer set to zero fires on the next tick of the board's 10 ms timer.
  static constexpr UINT64 kTimerTick = 10 * kUnitsPerMillisecond;

  explicit FakeEvents(FaultLog& faults);
  ~FakeEvents();
  FakeEvents(const FakeEvents&) = delete;
  FakeEvents& operator=(const FakeEvents&) = delete;

  void Install(EFI_BOOT_SERVICES& services);

  EFI_TPL CurrentTpl() const { return tpl_; }
  UINT64 Now() const { return now_; }
  void AdvanceClock(UINT64 milliseconds) { AdvanceUnits(milliseconds * kUnitsPerMillisecond); }
  void AdvanceUnits(UINT64 units);
  // Called while WaitForEvent has nothing to return, after each millisecond
  // that the clock moves on; a test uses it to press keys or change the
  // world "later".
  void SetIdleHandler(std::function<void()> handler) { idle_handler_ = std::move(handler); }
  // Called for every closed event, so that protocol notifications drop it.
  void SetCloseListener(std::function<void(EFI_EVENT)> listener) { close_listener_ = std::move(listener); }

  bool IsLive(EFI_EVENT event) const { return events_.contains(event); }
  UINTN LiveEvents() const { return events_.size(); }
  bool IsTimerArmed(EFI_EVENT event) const;
  // Signals every member of a group, as a platform driver would.
  void SignalGroup(const EFI_GUID& group);

  EFI_TPL RaiseTpl(EFI_TPL level);
  void RestoreTpl(EFI_TPL level);
  EFI_STATUS CreateEvent(UINT32 type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify, const void* context,
                         const EFI_GUID* group, EFI_EVENT* event);
  EFI_STATUS SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 triggerTime);
  EFI_STATUS SignalEvent(EFI_EVENT event);
  EFI_STATUS CheckEvent(EFI_EVENT event);
  EFI_STATUS WaitForEvent(UINTN count, EFI_EVENT* events, UINTN* index);
  EFI_STATUS CloseEvent(EFI_EVENT event);
  EFI_STATUS Stall(UINTN microseconds);

 private:
  struct Event {
    UINT32 type;
    EFI_TPL tpl;
    EFI_EVENT_NOTIFY notify;
    void* context;
    std::optional<EFI_GUID> group;
    UINT64 createOrder = 0;
    bool signaled = false;
    bool queued = false;
    bool armed = false;
    UINT64 deadline = 0;
    UINT64 period = 0;
    UINT64 armOrder = 0;
  };

  Event* Find(EFI_EVENT event, const char* service);
  void Signal(Event& event);
  void Queue(Event& event);
  void Dispatch();
  Event* NextTimerDue(UINT64 limit);
  bool IdleStep();

  FaultLog& faults_;
  EFI_TPL tpl_ = TPL_APPLICATION;
  UINT64 now_ = 0;
  UINT64 armCounter_ = 0;
  UINT64 createCounter_ = 0;
  std::unordered_map<EFI_EVENT, std::unique_ptr<Event>> events_;
  std::map<EFI_TPL, std::deque<Event*>> queued_;
  std::function<void()> idle_handler_;
  std::function<void(EFI_EVENT)> close_listener_;
};
