/*
 * A copy of the shape with a margin around it is blurred in place by running-sum box passes, rows
 * first and then columns, so the work per pixel does not grow with the radius. Unless the style
 * asks for the plain blur, the result is then combined with the untouched original.
 */
#include "gfx/blur.h"

#include <algorithm>
#include <memory>
#include <new>

#include "gfx/pixel.h"

namespace gfx {

namespace {

constexpr int kPasses = 3;
constexpr int kReciprocalShift = 24;

// A pass spreads coverage by half the window to either side, so three passes reach three times as
// far: radius 10 gives (10 + 2) / 3 = 4 and an extent of 12. Because of the minimum of 1, even
// radius 0 blurs.
int32_t HalfWindow(float radius) { return std::max(1, static_cast<int32_t>((radius + kPasses - 1) / kPasses)); }

// One running-sum box pass over `count` values spaced `step` apart, through `scratch`.
void BoxPass(uint8_t* values, int32_t count, int32_t step, int32_t half, uint8_t* scratch) {
  const uint32_t window = 2 * static_cast<uint32_t>(half) + 1;
  const uint32_t reciprocal = ((1u << kReciprocalShift) + window / 2) / window;
  // The sum still has to subtract old values after their places have been overwritten, so it reads
  // from this copy. Positions beyond either end count as 0. With half = 1, the values 0, 255, 0
  // become 85, 85, 85.
  for (int32_t i = 0; i < count; ++i) scratch[i] = values[static_cast<size_t>(i) * step];
  auto at = [&](int32_t i) -> uint32_t { return i < 0 || i >= count ? 0 : scratch[i]; };
  uint32_t sum = 0;
  for (int32_t i = -half; i <= half; ++i) sum += at(i);
  for (int32_t i = 0; i < count; ++i) {
    values[static_cast<size_t>(i) * step] =
        static_cast<uint8_t>((sum * reciprocal + (1u << (kReciprocalShift - 1))) >> kReciprocalShift);
    sum += at(i + half + 1);
    sum -= at(i - half);
  }
}

void Blur(Mask& mask, int32_t half, uint8_t* scratch) {
  const IRect b = mask.Bounds();
  uint8_t* base = mask.Row(b.top).data();
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int32_t y = 0; y < b.Height(); ++y)
      BoxPass(base + static_cast<size_t>(y) * b.Width(), b.Width(), 1, half, scratch);
  }
  for (int pass = 0; pass < kPasses; ++pass) {
    for (int32_t x = 0; x < b.Width(); ++x) BoxPass(base + x, b.Height(), b.Width(), half, scratch);
  }
}

uint8_t Combine(BlurStyle style, uint32_t shape, uint32_t blurred) {
  switch (style) {
    case BlurStyle::kSolid:
      return static_cast<uint8_t>(std::max(shape, blurred));
    case BlurStyle::kOuter:
      return static_cast<uint8_t>(MulDiv255(blurred, kChannelMax - shape));
    case BlurStyle::kInner:
      return static_cast<uint8_t>(MulDiv255(blurred, shape));
    case BlurStyle::kNormal:
      break;
  }
  return static_cast<uint8_t>(blurred);
}

}  // namespace

int32_t BlurFilter::Extent() const { return kPasses * HalfWindow(radius); }

std::optional<Mask> ApplyBlur(const Mask& shape, const BlurFilter& filter) {
  const int32_t extent = filter.Extent();
  const IRect s = shape.Bounds();
  auto result = Mask::Allocate({s.left - extent, s.top - extent, s.right + extent, s.bottom + extent});
  if (!result) return std::nullopt;
  const IRect b = result->Bounds();
  std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[static_cast<size_t>(std::max(b.Width(), b.Height()))]);
  if (!scratch) return std::nullopt;
  // Just the shape's rows are written here, so the margin relies on Allocate handing back zeroed
  // coverage.
  for (int32_t y = s.top; y < s.bottom; ++y) std::ranges::copy(shape.Row(y), result->Row(y).begin() + extent);
  Blur(*result, HalfWindow(filter.radius), scratch.get());
  if (filter.style == BlurStyle::kNormal) return result;
  for (int32_t y = b.top; y < b.bottom; ++y) {
    auto row = result->Row(y);
    for (int32_t x = b.left; x < b.right; ++x) row[x - b.left] = Combine(filter.style, shape.At(x, y), row[x - b.left]);
  }
  return result;
}

}  // namespace gfx
