/*
 * Picks a decoder from the first bytes of the data and wraps the format functions so that they
 * share one failure rule. CreateImageDecoder only chooses; a file is accepted or refused later, in
 * Decode.
 */
#include "gfx/decode/image_decoder.h"

#include <algorithm>
#include <array>
#include <new>

#include "gfx/decode/bmp.h"
#include "gfx/decode/jpeg_decode.h"
#include "gfx/decode/png_decode.h"

namespace gfx {
namespace {

constexpr std::array<uint8_t, 3> kJpegStart = {0xFF, 0xD8, 0xFF};

bool StartsWith(Bytes file, std::span<const uint8_t> prefix) {
  return file.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), file.begin());
}

// A failed decode leaves no half-filled picture.
bool Finish(bool decoded, DecodedPicture& picture) {
  // The format functions can fail after they have allocated and partly written the picture, so it
  // is reset here.
  if (!decoded) picture = DecodedPicture{};
  return decoded;
}

}  // namespace

bool CJpegImageDecoder::Decode(Bytes file, DecodedPicture& picture) {
  return Finish(DecodeJfif(file, picture), picture);
}
bool CPngImageDecoder::Decode(Bytes file, DecodedPicture& picture) { return Finish(DecodePng(file, picture), picture); }
bool CBmpImageDecoder::Decode(Bytes file, DecodedPicture& picture) { return Finish(DecodeBmp(file, picture), picture); }

std::unique_ptr<CImageDecoder> CreateImageDecoder(Bytes file, std::span<const DecoderFactory> registered) {
  // Registered factories go first, so one of them can take over a format that is also built in.
  for (DecoderFactory factory : registered) {
    if (auto decoder = factory(file)) return decoder;
  }
  if (StartsWith(file, kJpegStart)) return std::unique_ptr<CImageDecoder>(new (std::nothrow) CJpegImageDecoder);
  if (HasPngSignature(file)) return std::unique_ptr<CImageDecoder>(new (std::nothrow) CPngImageDecoder);
  // Unrecognised data, even an empty file, gets this decoder too, and its Decode then returns
  // false.
  return std::unique_ptr<CImageDecoder>(new (std::nothrow) CBmpImageDecoder);
}

}  // namespace gfx
