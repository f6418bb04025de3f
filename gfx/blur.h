// Blur mask filters: a shape's coverage is blurred before it is painted, for
// glowing and shadowed text. The blur is three box passes on each axis, which
// comes close to a Gaussian and reaches about `radius` pixels out.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/mask.h"

namespace gfx {

enum class BlurStyle : int32_t {
  kNormal = 0,  // the blurred shape
  kSolid = 1,   // the shape itself, with the blur outside it
  kOuter = 2,   // only the blur outside the shape
  kInner = 3,   // only the blur inside the shape
};

struct BlurFilter {
  float radius = 0;
  BlurStyle style = BlurStyle::kNormal;

  // Pixels the result reaches beyond the shape's own mask.
  int32_t Extent() const;
};

// The filtered mask, grown by the filter's extent on every side; nothing
// when the memory is not there.
std::optional<Mask> ApplyBlur(const Mask& shape, const BlurFilter& filter);

}  // namespace gfx
