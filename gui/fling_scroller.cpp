#include <algorithm>
#include <cmath>

#include "gui/layer.h"
#include "gui/pointer_trackers.h"

namespace {

constexpr double kMinimumGlideSeconds = 0.5;
constexpr double kMillisecondsPerSecond = 1000.0;

bool MovesX(TrackAxis axis) { return axis == TrackAxis::kX || axis == TrackAxis::kBoth; }
bool MovesY(TrackAxis axis) { return axis == TrackAxis::kY || axis == TrackAxis::kBoth; }

double GlideSeconds(int32_t velocity, float deceleration) {
  return deceleration > 0 ? std::fabs(static_cast<double>(velocity)) / deceleration : 0;
}

int32_t Interpolate(int32_t from, int32_t to, double eased) { return static_cast<int32_t>(from + (to - from) * eased); }

}  // namespace

int32_t GlideEnd(int32_t start, int32_t velocity, double seconds, float deceleration, int32_t page, bool snapping) {
  const double signed_deceleration = velocity < 0 ? -deceleration : deceleration;
  auto end = static_cast<int32_t>(start + velocity * seconds - signed_deceleration * seconds * seconds / 2);
  if (snapping && page != 0) {
    const int32_t p = velocity < 0 ? -std::abs(page) : std::abs(page);
    end = p * ((end + p / 2) / p);
  }
  return end;
}

CFlingScroller::CFlingScroller(TrackAxis axis_mode) : axis(axis_mode) {
  drag.state.axis = axis_mode;
  glide.client = this;
  glide.easing = EaseLinear;
}

void CFlingScroller::SetTarget(CLayer* layer) {
  target = layer;
  drag.state.target = layer;
}

void CFlingScroller::BeginTracking() {
  glide.running = 0;
  drag.BeginTracking();
}

void CFlingScroller::EndTracking() {
  drag.EndTracking();
  const auto vx = static_cast<int32_t>(drag.state.velocity_x);
  const auto vy = static_cast<int32_t>(drag.state.velocity_y);
  const bool still = (axis == TrackAxis::kX && vx == 0) || (axis == TrackAxis::kY && vy == 0) ||
                     (axis == TrackAxis::kBoth && vx == 0 && vy == 0);
  if (still || target == nullptr) return;
  const double tx = GlideSeconds(vx, deceleration);
  const double ty = GlideSeconds(vy, deceleration);
  const double seconds = std::max({tx, ty, kMinimumGlideSeconds});
  glide_start_x = target->GetX();
  glide_start_y = target->GetY();
  glide_end_x = GlideEnd(glide_start_x, vx, tx, deceleration, page_width, snapping != 0);
  glide_end_y = GlideEnd(glide_start_y, vy, ty, deceleration, page_height, snapping != 0);
  glide.duration_ms = static_cast<uint32_t>(seconds * kMillisecondsPerSecond);
  glide.easing = glide_easing;
  StartAnimation(glide);
}

void CFlingScroller::OnAnimationProgress(uint32_t client_id, double eased) {
  if (target == nullptr) return;
  LayerRef hold(target);
  const int32_t x = ClampToLimits(Interpolate(glide_start_x, glide_end_x, eased), glide_min_x, glide_max_x);
  const int32_t y = ClampToLimits(Interpolate(glide_start_y, glide_end_y, eased), glide_min_y, glide_max_y);
  if (MovesX(axis)) target->SetX(x);
  if (MovesY(axis)) target->SetY(y);
}
