// The 100 ms tick of the runtime: layer timers call CLayer::OnTimer, callback
// timers the first slot of their object. A caller stops a timer by clearing
// its active flag; a dying layer's timers stop by themselves.
#pragma once

#include <array>
#include <cstdint>

#include "gui/listeners.h"

class CLayer;

class CTimerCallback {
 public:
  virtual void OnTimerCallback() = 0;

 protected:
  ~CTimerCallback() = default;
};

inline constexpr int32_t kTimerEntries = 64;
inline constexpr uint32_t kCallbackTimerIdBit = 0x80000000u;
inline constexpr int32_t kTimerTickMs = 100;

struct LayerTimerEntry {
  uint8_t active;
  CLayer* layer;
  int32_t period;
  int32_t remaining;
  int32_t id;
};

struct CallbackTimerEntry {
  uint8_t active;
  CTimerCallback* callback;
  int32_t period;
  int32_t remaining;
};

class CTimerService final : public CTimerClient {
 public:
  void OnTimer() override;
  void Forget(const CLayer* layer);

  std::array<LayerTimerEntry, kTimerEntries> layer_timers{};
  std::array<CallbackTimerEntry, kTimerEntries> callback_timers{};
  int32_t application_slot = -1;
  bool registered = false;
};

CTimerService& GetTimerService();
// The handle of the timer, or -1 when all are active. Periods are in ticks.
int32_t AddLayerTimer(CTimerService& service, CLayer* layer, int32_t period, int32_t id);
int64_t AddCallbackTimer(CTimerService& service, CTimerCallback* callback, int32_t period);
// Stops the callback timer `id` when it still serves `callback`; it leaves
// the service's registration alone, so owners may call it as they die.
void StopCallbackTimer(int64_t id, const CTimerCallback* callback);
// Ends a session: the service leaves its application slot and stops all.
void ReleaseTimerService();
// Stops a dying layer's timers (no registration).
void ForgetLayerInTimers(const CLayer* layer);
