#include "gfx/mask.h"

#include <new>

namespace gfx {

namespace {

// Masks are at most a few screens; this bound keeps the size arithmetic safe.
constexpr int64_t kMaxValues = int64_t{1} << 26;

}  // namespace

std::optional<Mask> Mask::Allocate(const IRect& bounds) {
  if (bounds.IsEmpty()) return std::nullopt;
  const int64_t count = int64_t{bounds.Width()} * bounds.Height();
  if (count > kMaxValues) return std::nullopt;
  Mask mask;
  mask.values_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(count)]());
  if (!mask.values_) return std::nullopt;
  mask.bounds_ = bounds;
  return mask;
}

uint8_t Mask::At(int32_t x, int32_t y) const {
  if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom) return 0;
  return Line(y)[x - bounds_.left];
}

}  // namespace gfx
