#include "gfx/gradient.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

constexpr int32_t kFixedOne = 1 << 16;  // 16.16 coordinates in the pixel loop
// (distance / radius)^2 picks the stop through this many square-root steps.
constexpr int kRootBits = 12;
constexpr int64_t kRootSteps = int64_t{1} << kRootBits;
// Beyond twice the radius every pixel has the edge colour; capping there keeps squares in range.
constexpr int64_t kFarOut = 2 * kFixedOne;

// Stop index for each (distance / radius)^2 step: round(sqrt(i / steps) * 255),
// built once; a plain array, as nothing runs global constructors in the firmware.
std::array<uint8_t, kRootSteps> root_stops;
bool roots_built = false;

const std::array<uint8_t, kRootSteps>& Roots() {
  if (!roots_built) {
    for (int64_t i = 0; i < kRootSteps; ++i) {
      root_stops[i] = static_cast<uint8_t>(std::lround(std::sqrt(static_cast<double>(i) / kRootSteps) * 255));
    }
    roots_built = true;
  }
  return root_stops;
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t t) { return (a * (255 - t) + b * t + 127) / 255; }

}  // namespace

std::optional<RadialGradient> RadialGradient::Make(Point centre, float radius, Color centre_color, Color edge_color) {
  if (!(radius > 0)) return std::nullopt;
  RadialGradient g;
  g.centre_ = centre;
  g.radius_ = radius;
  for (uint32_t t = 0; t < kStops; ++t) {
    const Color c =
        PackArgb(Mix(AlphaOf(centre_color), AlphaOf(edge_color), t), Mix(RedOf(centre_color), RedOf(edge_color), t),
                 Mix(GreenOf(centre_color), GreenOf(edge_color), t), Mix(BlueOf(centre_color), BlueOf(edge_color), t));
    g.stops_[t] = Premultiply(c);
  }
  return g;
}

void RadialGradient::ShadeRow(const Matrix& device_to_local, int32_t x, int32_t y, int32_t n, Pixel* out) const {
  // Work in units of the radius, so (u^2 + v^2) = 1 at the edge; 16.16 steps.
  const Point start = device_to_local.Map({x + 0.5f, y + 0.5f});
  const float scale = kFixedOne / radius_;
  int64_t u = static_cast<int64_t>((start.x - centre_.x) * scale);
  int64_t v = static_cast<int64_t>((start.y - centre_.y) * scale);
  const auto du = static_cast<int64_t>(device_to_local.sx * scale);
  const auto dv = static_cast<int64_t>(device_to_local.ky * scale);
  const auto& roots = Roots();
  for (int32_t i = 0; i < n; ++i, u += du, v += dv) {
    const int64_t cu = std::clamp(u, -kFarOut, kFarOut);
    const int64_t cv = std::clamp(v, -kFarOut, kFarOut);
    // (u^2 + v^2) is 32.32; keep the top bits of the fraction as the step.
    const auto squared = static_cast<uint64_t>(cu * cu + cv * cv) >> (32 - kRootBits);
    out[i] = squared >= kRootSteps ? stops_[kStops - 1] : stops_[roots[squared]];
  }
}

}  // namespace gfx
