/*
 * Implements a move-only pixel buffer that owns its memory or borrows it. Both factories check
 * sizes through SizeFits before building; access goes through pixels_ in either case, and owned_
 * only decides whether memory is freed.
 */
#include "gfx/bitmap.h"

#include <new>
#include <utility>

#include "gfx/blend.h"

namespace gfx {

namespace {

// Sizes beyond this are refused: no screen or picture of ours comes near, and
// the pixel count then fits size_t and int arithmetic comfortably.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

// The 64-bit product of two positive int32_t values cannot overflow. 16384 x 16384 is exactly the
// limit and passes.
bool SizeFits(int32_t width, int32_t height, int32_t stride) {
  if (width <= 0 || height <= 0 || stride < width) return false;
  return static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) <= kMaxPixels;
}

}  // namespace

Bitmap::Bitmap(std::unique_ptr<Pixel[]> owned, Pixel* pixels, int32_t width, int32_t height, int32_t stride)
    : owned_(std::move(owned)), pixels_(pixels), width_(width), height_(height), stride_(stride) {}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : owned_(std::move(other.owned_)),
      pixels_(std::exchange(other.pixels_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      stride_(std::exchange(other.stride_, 0)),
      opaque_(std::exchange(other.opaque_, false)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    owned_ = std::move(other.owned_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    opaque_ = std::exchange(other.opaque_, false);
  }
  return *this;
}

std::optional<Bitmap> Bitmap::Allocate(int32_t width, int32_t height) {
  if (!SizeFits(width, height, width)) return std::nullopt;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::unique_ptr<Pixel[]> pixels(new (std::nothrow) Pixel[count]());
  if (!pixels) return std::nullopt;
  // Taken before the call, as the order in which arguments are evaluated is not fixed and the move
  // could come first.
  Pixel* raw = pixels.get();
  return Bitmap(std::move(pixels), raw, width, height, width);
}

std::optional<Bitmap> Bitmap::Borrow(Pixel* pixels, int32_t width, int32_t height, int32_t stride) {
  if (pixels == nullptr || !SizeFits(width, height, stride)) return std::nullopt;
  return Bitmap(nullptr, pixels, width, height, stride);
}

void Bitmap::Erase(Pixel value) {
  // Row by row, so that pixels between width and stride in a borrowed buffer stay untouched.
  for (int32_t y = 0; y < height_; ++y) FillRow(Row(y).data(), static_cast<size_t>(width_), value);
}

}  // namespace gfx
