#include "tests/firmware/events.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

FakeEvents* current = nullptr;

constexpr UINT32 kKnownEventTypes = EVT_TIMER | EVT_RUNTIME | EVT_NOTIFY_WAIT | EVT_NOTIFY_SIGNAL;
// WaitForEvent gives up after this much virtual time with nothing signalled
// and something (an idle handler) that might still signal it.
constexpr UINT64 kLongestIdleWait = 3600 * 1000 * FakeEvents::kUnitsPerMillisecond;

EFI_TPL EFIAPI RaiseTplThunk(EFI_TPL level) { return current->RaiseTpl(level); }
void EFIAPI RestoreTplThunk(EFI_TPL level) { current->RestoreTpl(level); }
EFI_STATUS EFIAPI CreateEventThunk(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* event) {
  return current->CreateEvent(type, tpl, notify, context, nullptr, event);
}
EFI_STATUS EFIAPI CreateEventExThunk(UINT32 type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, const void* context,
                                     const EFI_GUID* group, EFI_EVENT* event) {
  return current->CreateEvent(type, tpl, notify, context, group, event);
}
EFI_STATUS EFIAPI SetTimerThunk(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 trigger) {
  return current->SetTimer(event, type, trigger);
}
EFI_STATUS EFIAPI SignalEventThunk(EFI_EVENT event) { return current->SignalEvent(event); }
EFI_STATUS EFIAPI CheckEventThunk(EFI_EVENT event) { return current->CheckEvent(event); }
EFI_STATUS EFIAPI WaitForEventThunk(UINTN count, EFI_EVENT* events, UINTN* index) {
  return current->WaitForEvent(count, events, index);
}
EFI_STATUS EFIAPI CloseEventThunk(EFI_EVENT event) { return current->CloseEvent(event); }
EFI_STATUS EFIAPI StallThunk(UINTN microseconds) { return current->Stall(microseconds); }

}  // namespace

FakeEvents::FakeEvents(FaultLog& faults) : faults_(faults) { current = this; }
FakeEvents::~FakeEvents() { current = nullptr; }

void FakeEvents::Install(EFI_BOOT_SERVICES& services) {
  services.RaiseTPL = RaiseTplThunk;
  services.RestoreTPL = RestoreTplThunk;
  services.CreateEvent = CreateEventThunk;
  services.CreateEventEx = CreateEventExThunk;
  services.SetTimer = SetTimerThunk;
  services.SignalEvent = SignalEventThunk;
  services.CheckEvent = CheckEventThunk;
  services.WaitForEvent = WaitForEventThunk;
  services.CloseEvent = CloseEventThunk;
  services.Stall = StallThunk;
}

FakeEvents::Event* FakeEvents::Find(EFI_EVENT event, const char* service) {
  auto found = events_.find(event);
  if (found != events_.end()) return found->second.get();
  faults_.Record(std::string(service) + " of " + Hex(event) + " which is not a live event");
  return nullptr;
}

bool FakeEvents::IsTimerArmed(EFI_EVENT event) const {
  auto found = events_.find(event);
  return found != events_.end() && found->second->armed;
}

EFI_TPL FakeEvents::RaiseTpl(EFI_TPL level) {
  if (level < tpl_ || level > TPL_HIGH_LEVEL) {
    faults_.Record("RaiseTPL to " + std::to_string(level) + " from " + std::to_string(tpl_));
  }
  return std::exchange(tpl_, level);
}

void FakeEvents::RestoreTpl(EFI_TPL level) {
  if (level > tpl_) faults_.Record("RestoreTPL to " + std::to_string(level) + " from " + std::to_string(tpl_));
  tpl_ = level;
  Dispatch();
}

EFI_STATUS FakeEvents::CreateEvent(UINT32 type, EFI_TPL notifyTpl, EFI_EVENT_NOTIFY notify, const void* context,
                                   const EFI_GUID* group, EFI_EVENT* event) {
  if (event == nullptr || (type & ~kKnownEventTypes) != 0) return EFI_INVALID_PARAMETER;
  const bool wait = (type & EVT_NOTIFY_WAIT) != 0;
  const bool signal = (type & EVT_NOTIFY_SIGNAL) != 0;
  if (wait && signal) {
    // The one combination with both bits is the exit-boot-services type.
    if (type != EVT_SIGNAL_EXIT_BOOT_SERVICES || group != nullptr) return EFI_INVALID_PARAMETER;
    group = &EFI_EVENT_GROUP_EXIT_BOOT_SERVICES;
  }
  if (wait || signal) {
    if (notify == nullptr || notifyTpl <= TPL_APPLICATION || notifyTpl >= TPL_HIGH_LEVEL) {
      return EFI_INVALID_PARAMETER;
    }
  }
  auto created = std::make_unique<Event>(Event{.type = type,
                                               .tpl = notifyTpl,
                                               .notify = notify,
                                               .context = const_cast<void*>(context),
                                               .group = {},
                                               .createOrder = ++createCounter_});
  if (group != nullptr) created->group = *group;
  *event = created.get();
  events_.emplace(*event, std::move(created));
  return EFI_SUCCESS;
}

EFI_STATUS FakeEvents::SetTimer(EFI_EVENT event, EFI_TIMER_DELAY type, UINT64 triggerTime) {
  Event* timer = Find(event, "SetTimer");
  if (timer == nullptr || (timer->type & EVT_TIMER) == 0) return EFI_INVALID_PARAMETER;
  if (type > TimerRelative) return EFI_INVALID_PARAMETER;
  timer->armed = type != TimerCancel;
  if (!timer->armed) return EFI_SUCCESS;
  const UINT64 delay = triggerTime == 0 ? kTimerTick : triggerTime;
  timer->deadline = now_ + delay;
  timer->period = type == TimerPeriodic ? delay : 0;
  timer->armOrder = ++armCounter_;
  return EFI_SUCCESS;
}

void FakeEvents::Queue(Event& event) {
  if (event.queued || event.notify == nullptr) return;
  event.queued = true;
  queued_[event.tpl].push_back(&event);
}

void FakeEvents::Signal(Event& event) {
  if (event.signaled) return;
  event.signaled = true;
  if ((event.type & EVT_NOTIFY_SIGNAL) != 0) Queue(event);
}

void FakeEvents::SignalGroup(const EFI_GUID& group) {
  std::vector<Event*> members;
  for (auto& [handle, event] : events_) {
    if (event->group == group) members.push_back(event.get());
  }
  // Real firmware walks the group in creation order.
  std::ranges::sort(members, {}, &Event::createOrder);
  for (Event* member : members) Signal(*member);
  Dispatch();
}

EFI_STATUS FakeEvents::SignalEvent(EFI_EVENT event) {
  Event* signalled = Find(event, "SignalEvent");
  if (signalled == nullptr) return EFI_INVALID_PARAMETER;
  if (signalled->group) {
    SignalGroup(*signalled->group);
    return EFI_SUCCESS;
  }
  Signal(*signalled);
  Dispatch();
  return EFI_SUCCESS;
}

// Runs queued notifications above the current TPL, each at its own level.
void FakeEvents::Dispatch() {
  while (!queued_.empty()) {
    auto highest = std::prev(queued_.end());
    if (highest->first <= tpl_) return;
    Event* event = highest->second.front();
    highest->second.pop_front();
    if (highest->second.empty()) queued_.erase(highest);
    event->queued = false;
    if ((event->type & EVT_NOTIFY_SIGNAL) != 0) event->signaled = false;
    const EFI_TPL saved = std::exchange(tpl_, event->tpl);
    event->notify(event, event->context);
    tpl_ = saved;
  }
}

EFI_STATUS FakeEvents::CheckEvent(EFI_EVENT event) {
  Event* checked = Find(event, "CheckEvent");
  if (checked == nullptr || (checked->type & EVT_NOTIFY_SIGNAL) != 0) return EFI_INVALID_PARAMETER;
  if (!checked->signaled && (checked->type & EVT_NOTIFY_WAIT) != 0) {
    Queue(*checked);
    Dispatch();
    // The notify function may have closed its own event.
    if (!IsLive(event)) return EFI_NOT_READY;
  }
  if (!checked->signaled) return EFI_NOT_READY;
  checked->signaled = false;
  return EFI_SUCCESS;
}

FakeEvents::Event* FakeEvents::NextTimerDue(UINT64 limit) {
  Event* next = nullptr;
  for (auto& [handle, event] : events_) {
    if (!event->armed || event->deadline > limit) continue;
    if (next == nullptr || event->deadline < next->deadline ||
        (event->deadline == next->deadline && event->armOrder < next->armOrder)) {
      next = event.get();
    }
  }
  return next;
}

void FakeEvents::AdvanceUnits(UINT64 units) {
  const UINT64 target = now_ + units;
  while (Event* timer = NextTimerDue(target)) {
    now_ = timer->deadline;
    if (timer->period != 0) {
      timer->deadline += timer->period;
    } else {
      timer->armed = false;
    }
    if (timer->group) {
      SignalGroup(*timer->group);
    } else {
      Signal(*timer);
      Dispatch();
    }
  }
  now_ = target;
}

EFI_STATUS FakeEvents::Stall(UINTN microseconds) {
  AdvanceUnits(microseconds * kUnitsPerMicrosecond);
  return EFI_SUCCESS;
}

// Moves time on while WaitForEvent has nothing; false when nothing could
// ever signal what it waits for.
bool FakeEvents::IdleStep() {
  if (idle_handler_) {
    AdvanceUnits(kUnitsPerMillisecond);
    idle_handler_();
    return true;
  }
  Event* next = NextTimerDue(UINT64_MAX);
  if (next == nullptr) return false;
  AdvanceUnits(next->deadline - now_);
  return true;
}

EFI_STATUS FakeEvents::WaitForEvent(UINTN count, EFI_EVENT* events, UINTN* index) {
  if (count == 0 || events == nullptr || index == nullptr) return EFI_INVALID_PARAMETER;
  if (tpl_ != TPL_APPLICATION) return EFI_UNSUPPORTED;
  const UINT64 start = now_;
  while (true) {
    for (UINTN i = 0; i < count; ++i) {
      const EFI_STATUS status = CheckEvent(events[i]);
      if (status != EFI_NOT_READY) {
        *index = i;
        return status;
      }
    }
    if (now_ - start > kLongestIdleWait || !IdleStep()) {
      faults_.Record("WaitForEvent would wait forever: nothing can signal its events");
      return EFI_NOT_READY;
    }
  }
}

EFI_STATUS FakeEvents::CloseEvent(EFI_EVENT event) {
  Event* closed = Find(event, "CloseEvent");
  if (closed == nullptr) return EFI_INVALID_PARAMETER;
  if (closed->queued) {
    auto& level = queued_[closed->tpl];
    std::erase(level, closed);
    if (level.empty()) queued_.erase(closed->tpl);
  }
  events_.erase(event);
  if (close_listener_) close_listener_(event);
  return EFI_SUCCESS;
}
