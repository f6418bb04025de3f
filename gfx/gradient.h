// A two-colour radial gradient: the centre colour at the centre, the edge
// colour at the radius and beyond. Colours are interpolated unpremultiplied
// and premultiplied afterwards, so a fade to transparent keeps its hue.
// The distance goes through a table, so that a pixel costs integer work only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gfx/geometry.h"
#include "gfx/matrix.h"
#include "gfx/pixel.h"

namespace gfx {

class RadialGradient {
 public:
  // Nothing for a radius of 0 or less: the caller then paints plainly.
  static std::optional<RadialGradient> Make(Point centre, float radius, Color centre_color, Color edge_color);

  // Pixels of device row y, columns x ... x + n - 1; `device_to_local` is the
  // inverse of the canvas matrix the gradient is drawn under.
  void ShadeRow(const Matrix& device_to_local, int32_t x, int32_t y, int32_t n, Pixel* out) const;

  static constexpr int kStops = 256;

 private:
  RadialGradient() = default;

  Point centre_;
  float radius_ = 0;
  std::array<Pixel, kStops> stops_{};
};

}  // namespace gfx
