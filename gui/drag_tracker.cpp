#include <numeric>

#include "gui/application.h"
#include "gui/layer.h"
#include "gui/pointer_trackers.h"
#include "gui/tsc_clock.h"
#include "platform/hardware.h"

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;
constexpr uint64_t kNanosecondsPerSecond = 1000000000;
constexpr double kNanosecondsPerMillisecond = 1000000.0;
// A release this close to the press, on both axes, is no flick.
constexpr int32_t kFlickDistance = 10;

bool MovesX(TrackAxis axis) { return axis == TrackAxis::kX || axis == TrackAxis::kBoth; }
bool MovesY(TrackAxis axis) { return axis == TrackAxis::kY || axis == TrackAxis::kBoth; }

// Whole seconds and the remainder apart, so that no product overflows.
double TicksToMilliseconds(uint64_t ticks) {
  const uint64_t frequency = GetTscTicksPerSecond();
  if (frequency == 0) return 0;
  const uint64_t seconds = ticks / frequency;
  const double remainder_ns = static_cast<double>(ticks % frequency) * kNanosecondsPerSecond / frequency;
  return (static_cast<double>(seconds) * kNanosecondsPerSecond + remainder_ns) / kNanosecondsPerMillisecond;
}

int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

int32_t ThumbDragY(const DragTrackerState& state, int32_t pointer_y) {
  const int64_t travel = static_cast<int64_t>(pointer_y - state.start_y) * state.target->GetHeight();
  return static_cast<int32_t>(state.start_target_y - travel / kThumbDragDivisor);
}

}  // namespace

int32_t ClampToLimits(int32_t value, int32_t minimum, int32_t maximum) {
  if (minimum != kNoLimit && value < minimum) value = minimum;
  if (maximum != kNoLimit && value > maximum) value = maximum;
  return value;
}

int32_t CTrackerListener::Register() { return AddPointerListener(GetApplication(), this); }

void CTrackerListener::Unregister(int32_t& slot) {
  if (slot >= 0 && slot < kPointerListenerSlots) {
    CApplication& app = GetApplication();
    if (app.pointer_listeners[slot] == this) app.pointer_listeners[slot] = nullptr;
  }
  slot = -1;
}

void CDragTracker::BeginTracking() {
  state.sample_index = 0;
  state.sample_count = 0;
  if (state.target == nullptr) return;
  const CApplication& app = GetApplication();
  state.start_x = app.pointer_x;
  state.start_y = app.pointer_y;
  state.offset_x = state.target->GetScreenX() - state.start_x;
  state.offset_y = state.target->GetScreenY() - state.start_y;
  state.start_target_y = state.target->GetY();
  if (state.listener_slot < 0) state.listener_slot = Register();
  state.tracking = 1;
}

void CDragTracker::OnPointerMove(int32_t x, int32_t y, int32_t buttons) {
  if (state.tracking != 0 && state.target != nullptr) {
    const CLayer* parent = state.target->GetParent();
    const int32_t parent_x = parent != nullptr ? parent->GetScreenX() : 0;
    const int32_t parent_y = parent != nullptr ? parent->GetScreenY() : 0;
    const int32_t new_x = ClampToLimits(x + state.offset_x - parent_x, state.min_x, state.max_x);
    const int32_t follow_y = state.thumb_drag != 0 ? ThumbDragY(state, y) : y + state.offset_y - parent_y;
    const int32_t new_y = ClampToLimits(follow_y, state.min_y, state.max_y);
    LayerRef hold(state.target);
    if (MovesX(state.axis)) state.target->SetX(new_x);
    if (MovesY(state.axis)) state.target->SetY(new_y);
  }
  TakeVelocitySample(x, y);
}

void CDragTracker::TakeVelocitySample(int32_t x, int32_t y) {
  state.previous_ticks = state.last_ticks;
  state.previous_x = state.last_x;
  state.previous_y = state.last_y;
  state.last_ticks = ReadTimeStampCounter();
  state.last_x = x;
  state.last_y = y;
  double ms = TicksToMilliseconds(state.last_ticks - state.previous_ticks);
  if (ms <= 0) ms = 1;
  state.samples_x[state.sample_index] = (x - state.previous_x) * kMillisecondsPerSecond / ms;
  state.samples_y[state.sample_index] = (y - state.previous_y) * kMillisecondsPerSecond / ms;
  ++state.sample_count;
  state.sample_index = (state.sample_index + 1) % kVelocitySamples;
}

void CDragTracker::EndTracking() {
  Unregister(state.listener_slot);
  state.tracking = 0;
  state.velocity_x = 0;
  state.velocity_y = 0;
  const CApplication& app = GetApplication();
  const bool moved = Distance(app.pointer_x, state.start_x) > kFlickDistance ||
                     Distance(app.pointer_y, state.start_y) > kFlickDistance;
  if (state.sample_count < kVelocitySamples || !moved) return;
  state.velocity_x = std::accumulate(state.samples_x.begin(), state.samples_x.end(), 0.0) / kVelocitySamples;
  state.velocity_y = std::accumulate(state.samples_y.begin(), state.samples_y.end(), 0.0) / kVelocitySamples;
}

void CSimpleDragTracker::BeginTracking() {
  if (target == nullptr) return;
  const CApplication& app = GetApplication();
  start_x = app.pointer_x;
  start_y = app.pointer_y;
  start_width = target->GetWidth();
  start_height = target->GetHeight();
  if (listener_slot < 0) listener_slot = Register();
  tracking = 1;
}

void CSimpleDragTracker::OnPointerMove(int32_t x, int32_t y, int32_t buttons) {
  if (tracking == 0 || target == nullptr) return;
  LayerRef hold(target);
  if (MovesX(axis)) target->SetWidth(ClampToLimits(start_width + x - start_x, min_width, max_width));
  if (MovesY(axis)) target->SetHeight(ClampToLimits(start_height + y - start_y, min_height, max_height));
}

void CSimpleDragTracker::EndTracking() {
  Unregister(listener_slot);
  tracking = 0;
}
