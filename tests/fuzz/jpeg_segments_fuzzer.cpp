// Any bytes through the segment walk and the decoder of the Blt converter,
// into a padded picture as the converter allocates it. The pool is not
// needed for that; the fuzzer stays below the kit's pixel limit so that
// one run does not ask for gigabytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/decode/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto stream = gfx::ReadJpegMarkers(gfx::Bytes(data, size));
  if (!stream) return 0;
  const uint32_t stride = gfx::JpegPaddedSize(stream->frame.width);
  const uint32_t rows = gfx::JpegPaddedSize(stream->frame.height);
  if (!gfx::PictureSizeAllowed(stride, rows, gfx::kDecodedPixelLimit)) return 0;
  std::vector<uint8_t> pixels(uint64_t{stride} * rows * 4);
  (void)gfx::DecodeJpegImage(*stream, {pixels.data(), stride, stride, rows});
  return 0;
}
