/*
 * Runs up to 64 layer timers and 64 callback timers from one application timer. The first
 * GetTimerService call registers the service with the application, the Add functions fill free
 * slots, and each tick counts the active slots down and calls those that reach zero.
 * ReleaseTimerService empties it all, so the next GetTimerService registers again.
 */
#include "gui/timer_service.h"

#include "gui/application.h"
#include "gui/layer.h"

namespace {

[[clang::no_destroy]] constinit CTimerService Service;

// True when the entry's count went from 1 to 0; the count reloads.
template <typename Entry>
bool CountDown(Entry& entry) {
  // With a period of 3 the count runs 2, 1, 0: the third tick fires and the count is 3 again.
  if (--entry.remaining > 0) return false;
  entry.remaining = entry.period;
  return true;
}

}  // namespace

CTimerService& GetTimerService() {
  if (!Service.registered) {
    Service.registered = true;
    Service.application_slot = AddApplicationTimer(GetApplication(), &Service, kTimerTickMs);
  }
  return Service;
}

void ReleaseTimerService() {
  CApplication& app = GetApplication();
  for (ApplicationTimerEntry& timer : app.timers) {
    if (timer.client == &Service) timer = {};
  }
  Service.layer_timers = {};
  Service.callback_timers = {};
  Service.application_slot = -1;
  Service.registered = false;
}

int32_t AddLayerTimer(CTimerService& service, CLayer* layer, int32_t period, int32_t id) {
  if (period < 1) return -1;
  for (size_t i = 0; i < service.layer_timers.size(); ++i) {
    if (service.layer_timers[i].active == 0) {
      // The count starts at the full period, so the first call comes one whole period after
      // adding.
      service.layer_timers[i] = {1, layer, period, period, id};
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

int64_t AddCallbackTimer(CTimerService& service, CTimerCallback* callback, int32_t period) {
  if (period < 1) return -1;
  for (size_t i = 0; i < service.callback_timers.size(); ++i) {
    if (service.callback_timers[i].active == 0) {
      service.callback_timers[i] = {1, callback, period, period};
      // Slot 5 gives 0x80000005, which is positive in 64 bits and so never mistaken for the -1 of
      // a failure.
      return kCallbackTimerIdBit + i;
    }
  }
  return -1;
}

void StopCallbackTimer(int64_t id, const CTimerCallback* callback) {
  if (id <= 0 || (static_cast<uint64_t>(id) & kCallbackTimerIdBit) == 0) return;
  const uint64_t index = static_cast<uint64_t>(id) & ~uint64_t{kCallbackTimerIdBit};
  // A slot that has since gone to another callback no longer matches, so a stale id stops nothing.
  if (index < Service.callback_timers.size() && Service.callback_timers[index].callback == callback) {
    Service.callback_timers[index].active = 0;
  }
}

void CTimerService::Forget(const CLayer* layer) {
  for (LayerTimerEntry& entry : layer_timers) {
    if (entry.layer == layer) entry = {};
  }
}

// A handler may stop or destroy anything: every entry is read afresh, and a
// layer is held while its handler runs.
void CTimerService::OnTimer() {
  for (LayerTimerEntry& entry : layer_timers) {
    // The tests run in this order so that a stopped or forgotten entry is not counted down.
    if (entry.active == 0 || entry.layer == nullptr || !CountDown(entry)) continue;
    LayerRef layer(entry.layer);
    layer.get()->OnTimer(entry.id);
  }
  for (CallbackTimerEntry& entry : callback_timers) {
    if (entry.active == 0 || entry.callback == nullptr || !CountDown(entry)) continue;
    entry.callback->OnTimerCallback();
  }
}

void ForgetLayerInTimers(const CLayer* layer) { Service.Forget(layer); }
