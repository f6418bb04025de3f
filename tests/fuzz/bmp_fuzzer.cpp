// Any bytes through the kit's BMP decoder.
#include <cstddef>
#include <cstdint>

#include "gfx/decode/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::DecodedPicture picture;
  if (gfx::DecodeBmp(gfx::Bytes(data, size), picture) && picture.pixels == nullptr) __builtin_trap();
  return 0;
}
