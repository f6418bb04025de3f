// Uncompressed Windows bitmaps of 1, 4, 8, 24 and 32 bits a pixel. The
// header is checked whole before anyone allocates for the picture: depth,
// compression, size and that the palette and every pixel row lie within the
// file. Decoding a checked file then cannot fail.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/decode/picture.h"
#include "gfx/decode/span_reader.h"

namespace gfx {

struct BmpLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t bitsPerPixel = 0;
  bool topDown = false;      // a negative height stores the top row first
  uint32_t pixelOffset = 0;  // file offset of the first stored row
  uint64_t rowBytes = 0;     // stored row length, padded to 4 bytes
  Bytes palette;             // 4-byte blue, green, red, reserved entries
};

// The layout of a file that starts "BM", or nothing when it cannot be decoded.
std::optional<BmpLayout> ReadBmpLayout(Bytes file);

// Writes the picture top row first; the file must have passed ReadBmpLayout.
void DecodeBmpPixels(Bytes file, const BmpLayout& layout, const PixelTarget& target);

bool DecodeBmp(Bytes file, DecodedPicture& picture);

}  // namespace gfx
