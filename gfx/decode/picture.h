// What the picture decoders write into. A PixelTarget borrows 4-byte pixels
// laid out blue, green, red, fourth byte, which is both the Blt pixel of the
// graphics output and the kit's BGRA bitmap; decoders write only the three
// colour bytes, so the owner of the memory decides what the fourth holds.
// A DecodedPicture owns such pixels for the kit, opaque, alpha not
// premultiplied.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

namespace gfx {

// Pictures of this many pixels or more are refused before anything is
// allocated: four bytes each would already take 4 GiB.
inline constexpr uint64_t kPicturePixelLimit = uint64_t{1} << 30;

// The kit's own decoders stop far lower: nothing that setup draws needs
// more than a few screens of pixels, and a picture file from any volume
// must not be able to ask for hundreds of MiB of pool.
inline constexpr uint64_t kDecodedPixelLimit = uint64_t{1} << 24;

constexpr bool PictureSizeAllowed(uint64_t width, uint64_t height, uint64_t limit = kPicturePixelLimit) {
  return width != 0 && height != 0 && width * height < limit;
}

struct PixelTarget {
  uint8_t* pixels = nullptr;
  uint32_t stride = 0;   // pixels from one row to the next
  uint32_t columns = 0;  // writes at or right of this column are dropped
  uint32_t rows = 0;     // writes at or below this row are dropped

  void Put(uint32_t x, uint32_t y, uint8_t red, uint8_t green, uint8_t blue) const {
    if (x >= columns || y >= rows) return;
    uint8_t* pixel = pixels + (uint64_t{y} * stride + x) * 4;
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
  }
};

struct DecodedPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::unique_ptr<uint32_t[]> pixels;  // 0xAARRGGBB, top row first

  // Allocates opaque black pixels; false when the size is refused or memory is short.
  bool Allocate(uint32_t newWidth, uint32_t newHeight) {
    if (!PictureSizeAllowed(newWidth, newHeight, kDecodedPixelLimit)) return false;
    const uint64_t count = uint64_t{newWidth} * newHeight;
    pixels.reset(new (std::nothrow) uint32_t[count]);
    if (!pixels) return false;
    for (uint64_t i = 0; i < count; ++i) pixels[i] = kOpaqueBlack;
    width = newWidth;
    height = newHeight;
    return true;
  }

  PixelTarget Target() const { return {reinterpret_cast<uint8_t*>(pixels.get()), width, width, height}; }

  static constexpr uint32_t kOpaqueBlack = 0xFF000000;
};

}  // namespace gfx
