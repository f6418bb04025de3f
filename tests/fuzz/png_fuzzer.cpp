// Any bytes through the kit's PNG decoder.
#include <cstddef>
#include <cstdint>

#include "gfx/decode/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gfx::DecodedPicture picture;
  if (!gfx::CPngImageDecoder().Decode(gfx::Bytes(data, size), picture) && picture.pixels != nullptr) __builtin_trap();
  return 0;
}
