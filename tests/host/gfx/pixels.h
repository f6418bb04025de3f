// Small helpers for reading pictures back in the kit's tests.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/bitmap.h"

namespace gfx::testing {

inline Bitmap MakeBitmap(int32_t width, int32_t height, Pixel fill = kTransparent) {
  auto bitmap = Bitmap::Allocate(width, height);
  bitmap->Erase(fill);
  return std::move(*bitmap);
}

// Rows of characters: '#' for pixels equal to `ink`, '.' for `ground`, '?' otherwise.
inline std::string Picture(const Bitmap& bitmap, Pixel ink, Pixel ground = kTransparent) {
  std::string out;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      const Pixel p = bitmap.At(x, y);
      out += p == ink ? '#' : p == ground ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

}  // namespace gfx::testing
