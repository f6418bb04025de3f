// Pointer gestures that a widget embeds: drag to move (CDragTracker), drag
// to resize (CSimpleDragTracker), drag then glide (CFlingScroller). While a
// drag lasts the tracker borrows one of the application's pointer-listener
// slots; it gives the slot back at the release, at a cancelled tracking and
// when it dies, so the application never calls a dead tracker.
#pragma once

#include <array>
#include <cstdint>

#include "gui/animation.h"
#include "gui/listeners.h"

class CLayer;

enum class TrackAxis : int32_t { kX = 0, kY = 1, kBoth = 2 };
// A value of its own, so that every real limit, -1 included, can be stored.
inline constexpr int32_t kNoLimit = INT32_MIN;

// Raises to the minimum, then lowers to the maximum; kNoLimit never limits.
int32_t ClampToLimits(int32_t value, int32_t minimum, int32_t maximum);

class CPointerTracker {
 public:
  virtual void BeginTracking() = 0;
  virtual void EndTracking() = 0;

 protected:
  ~CPointerTracker() = default;
};

// The common listener face: moves go to OnMove, the release ends tracking.
class CTrackerListener : public CPointerListener {
 public:
  void OnLeftButtonDown(int32_t x, int32_t y, int32_t buttons) override {}
  void OnRightButtonDown(int32_t x, int32_t y, int32_t buttons) override {}
  void OnRightButtonUp(int32_t x, int32_t y, int32_t buttons) override {}
  void OnPointerActivate(int32_t x, int32_t y, int32_t buttons) override {}

 protected:
  ~CTrackerListener() = default;
  int32_t Register();
  void Unregister(int32_t& slot);
};

inline constexpr int kVelocitySamples = 5;

// While a scroll bar's thumb is dragged the target moves against the
// pointer, by its height / kThumbDragDivisor for each pixel of travel.
inline constexpr int32_t kThumbDragDivisor = 456;

struct DragTrackerState {
  uint8_t tracking = 0;
  uint8_t thumb_drag = 0;
  int32_t start_target_y = 0;
  CLayer* target = nullptr;
  TrackAxis axis = TrackAxis::kBoth;
  int32_t min_x = kNoLimit;
  int32_t min_y = kNoLimit;
  int32_t max_x = kNoLimit;
  int32_t max_y = kNoLimit;
  int32_t start_x = 0;
  int32_t start_y = 0;
  int32_t offset_x = 0;
  int32_t offset_y = 0;
  int32_t listener_slot = -1;
  uint64_t previous_ticks = 0;
  int32_t previous_x = 0;
  int32_t previous_y = 0;
  uint64_t last_ticks = 0;
  int32_t last_x = 0;
  int32_t last_y = 0;
  std::array<double, kVelocitySamples> samples_x{};
  std::array<double, kVelocitySamples> samples_y{};
  int32_t sample_index = 0;
  int32_t sample_count = 0;
  double velocity_x = 0;  // pixels per second, valid after EndTracking
  double velocity_y = 0;
};

class CDragTracker final : public CPointerTracker, public CTrackerListener {
 public:
  CDragTracker() = default;
  CDragTracker(const CDragTracker&) = delete;
  CDragTracker& operator=(const CDragTracker&) = delete;
  ~CDragTracker() { Unregister(state.listener_slot); }

  void BeginTracking() override;
  void EndTracking() override;
  void OnPointerMove(int32_t x, int32_t y, int32_t buttons) override;
  void OnLeftButtonUp(int32_t x, int32_t y, int32_t buttons) override { EndTracking(); }

  DragTrackerState state;

 private:
  void TakeVelocitySample(int32_t x, int32_t y);
};

class CSimpleDragTracker final : public CPointerTracker, public CTrackerListener {
 public:
  CSimpleDragTracker() = default;
  CSimpleDragTracker(const CSimpleDragTracker&) = delete;
  CSimpleDragTracker& operator=(const CSimpleDragTracker&) = delete;
  ~CSimpleDragTracker() { Unregister(listener_slot); }

  void BeginTracking() override;
  void EndTracking() override;
  void OnPointerMove(int32_t x, int32_t y, int32_t buttons) override;
  void OnLeftButtonUp(int32_t x, int32_t y, int32_t buttons) override { EndTracking(); }

  CLayer* target = nullptr;
  TrackAxis axis = TrackAxis::kBoth;
  int32_t min_width = kNoLimit;
  int32_t min_height = kNoLimit;
  int32_t max_width = kNoLimit;
  int32_t max_height = kNoLimit;
  uint8_t tracking = 0;
  int32_t start_x = 0;
  int32_t start_y = 0;
  int32_t start_width = 0;
  int32_t start_height = 0;
  int32_t listener_slot = -1;
};

inline constexpr float kFlingDeceleration = 1400.0F;  // pixels per second squared

class CFlingScroller final : public CPointerTracker, public CAnimationClient {
 public:
  explicit CFlingScroller(TrackAxis axis_mode);
  CFlingScroller(const CFlingScroller&) = delete;
  CFlingScroller& operator=(const CFlingScroller&) = delete;
  ~CFlingScroller() { ReleaseAnimationSlot(glide); }

  // The layer that is dragged and glides; the drag tracker follows it.
  void SetTarget(CLayer* layer);
  void BeginTracking() override;
  void EndTracking() override;
  void OnAnimationProgress(uint32_t client_id, double eased) override;

  CDragTracker drag;
  CAnimation glide;
  CLayer* target = nullptr;
  TrackAxis axis;
  float deceleration = kFlingDeceleration;
  int32_t glide_min_x = kNoLimit;
  int32_t glide_max_x = kNoLimit;
  int32_t glide_min_y = kNoLimit;
  int32_t glide_max_y = kNoLimit;
  int32_t glide_start_x = 0;
  int32_t glide_start_y = 0;
  int32_t glide_end_x = 0;
  int32_t glide_end_y = 0;
  uint8_t snapping = 1;
  int32_t page_width = 0;  // 0: no snapping on that axis
  int32_t page_height = 0;
  EasingCurve glide_easing = EaseOutQuad;
};

// Where a glide that starts at `start` with `velocity` comes to rest after
// `seconds` of constant deceleration, snapped to a multiple of a non-zero
// page size.
int32_t GlideEnd(int32_t start, int32_t velocity, double seconds, float deceleration, int32_t page, bool snapping);
