// A bitmap: width x height premultiplied pixels (see pixel.h), rows `Stride`
// pixels apart. It either owns its pixels (Allocate) or borrows a buffer that
// its caller owns (Borrow), such as a layer's backing store or a decoded
// picture's block. Moving a bitmap moves the ownership; copying is not allowed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "gfx/pixel.h"

namespace gfx {

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  ~Bitmap() = default;

  // Pixels allocated here, all transparent; nothing when the size is not
  // positive, overflows, or the memory is not there.
  static std::optional<Bitmap> Allocate(int32_t width, int32_t height);
  // The caller's buffer of at least stride x height pixels; it must outlive
  // the bitmap. Nothing when the sizes are not positive or stride < width.
  static std::optional<Bitmap> Borrow(Pixel* pixels, int32_t width, int32_t height, int32_t stride);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  bool Empty() const { return pixels_ == nullptr; }

  Pixel* Pixels() { return pixels_; }
  const Pixel* Pixels() const { return pixels_; }
  std::span<Pixel> Row(int32_t y) { return {pixels_ + static_cast<size_t>(y) * stride_, static_cast<size_t>(width_)}; }
  std::span<const Pixel> Row(int32_t y) const {
    return {pixels_ + static_cast<size_t>(y) * stride_, static_cast<size_t>(width_)};
  }
  Pixel& At(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * stride_ + x]; }
  Pixel At(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * stride_ + x]; }

  // A promise by whoever fills the bitmap that every pixel has alpha 255;
  // copies from an opaque bitmap skip blending.
  bool IsOpaque() const { return opaque_; }
  void SetOpaque(bool opaque) { opaque_ = opaque; }

  // Sets every pixel to `value` (0 makes the bitmap transparent).
  void Erase(Pixel value = kTransparent);

 private:
  Bitmap(std::unique_ptr<Pixel[]> owned, Pixel* pixels, int32_t width, int32_t height, int32_t stride);

  std::unique_ptr<Pixel[]> owned_;
  Pixel* pixels_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  bool opaque_ = false;
};

}  // namespace gfx
