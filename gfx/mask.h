// An 8-bit coverage mask over a device rectangle: what a clip path or a shape
// under a blur leaves behind, 0 (outside) ... 255 (inside) a pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gfx/geometry.h"

namespace gfx {

class Mask {
 public:
  Mask() = default;
  // All zero; nothing for an empty rectangle or when the memory is not there.
  static std::optional<Mask> Allocate(const IRect& bounds);

  const IRect& Bounds() const { return bounds_; }
  std::span<uint8_t> Row(int32_t y) { return {Line(y), static_cast<size_t>(bounds_.Width())}; }
  std::span<const uint8_t> Row(int32_t y) const { return {Line(y), static_cast<size_t>(bounds_.Width())}; }
  // Coverage at a device position; 0 outside the bounds.
  uint8_t At(int32_t x, int32_t y) const;

 private:
  uint8_t* Line(int32_t y) const {
    return values_.get() + static_cast<size_t>(y - bounds_.top) * static_cast<size_t>(bounds_.Width());
  }

  IRect bounds_;
  std::unique_ptr<uint8_t[]> values_;
};

}  // namespace gfx
