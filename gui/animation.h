// Time-based animations: a record says how long it runs and how its progress
// is eased; the manager advances every running record once per animate pass
// and tells the record's listener, which normally hands the eased value to
// the record's client. An owner keeps its record and frees its manager slot
// (ReleaseAnimationSlot) before the record dies.
#pragma once

#include <array>
#include <cstdint>

#include "gui/listeners.h"

class CAnimation;

class CAnimationClient {
 public:
  virtual void OnAnimationStart(uint32_t client_id) {}
  virtual void OnAnimationEnd(uint32_t client_id) {}
  virtual void OnAnimationProgress(uint32_t client_id, double eased) = 0;

 protected:
  ~CAnimationClient() = default;
};

class CAnimationListener {
 public:
  virtual void OnAnimationStart(CAnimation& animation) = 0;
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void OnAnimationEnd(CAnimation& animation) = 0;
  virtual void OnAnimationRestart(CAnimation& animation) {}
  virtual void OnAnimationProgress(CAnimation& animation) = 0;
  virtual void OnAnimationMarker(CAnimation& animation) {}

 protected:
  ~CAnimationListener() = default;
};

using EasingCurve = double (*)(const CAnimation& animation);
double EaseLinear(const CAnimation& animation);
double EaseOutQuad(const CAnimation& animation);
double EaseInCubic(const CAnimation& animation);

inline constexpr int32_t kNoAnimationSlot = -1;
inline constexpr uint32_t kNoMarker = 0xFFFFFFFF;

class CAnimation final : public CAnimationListener {
 public:
  CAnimation() = default;
  CAnimation(const CAnimation&) = delete;
  CAnimation& operator=(const CAnimation&) = delete;

  void OnAnimationStart(CAnimation& animation) override;
  void OnAnimationEnd(CAnimation& animation) override;
  void OnAnimationProgress(CAnimation& animation) override;

  uint64_t start_ms = 0;
  uint64_t last_tick_ms = 0;
  uint64_t pause_ms = 0;
  uint32_t duration_ms = 0;
  uint8_t repeat = 0;
  int32_t delay_ms = 0;
  uint32_t reverse = 0;
  uint8_t auto_reverse = 0;
  uint8_t running = 0;
  double progress = 0;
  CAnimationListener* listener = this;
  std::array<uint32_t, 5> markers{kNoMarker, kNoMarker, kNoMarker, kNoMarker, kNoMarker};
  int32_t slot = kNoAnimationSlot;
  EasingCurve easing = EaseLinear;
  CAnimationClient* client = nullptr;
  uint32_t client_id = 0;
};

inline constexpr int kAnimationSlots = 400;

class CAnimationManager final : public CPaintSubscriber {
 public:
  // Advances the running animations on the animate pass.
  void OnPaintEvent(PaintEvent event, uint32_t value) override;

  uint8_t running = 0;
  int32_t subscriber_index = -1;
  std::array<CAnimation*, kAnimationSlots> slots{};
};

// Registers the manager for the animate pass on first use.
CAnimationManager& GetAnimationManager();
// Forgets every slot at the end of a session.
void ReleaseAnimationManager();

// Starts or restarts: the start time is now, the record keeps its slot or
// takes the lowest free one (none: it runs but is never advanced), and the
// next pass advances animations.
void StartAnimation(CAnimation& animation);
// Clears the record's slot; owners call it before the record dies.
void ReleaseAnimationSlot(CAnimation& animation);
void AdvanceAnimations(CAnimationManager& manager);
