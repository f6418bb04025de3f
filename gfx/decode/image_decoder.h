// The kit's picture decoders and the factory that picks one by content.
// Pictures can come from any attached volume, so each decoder checks its
// data whole and a file that fails leaves no picture behind.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "gfx/decode/picture.h"
#include "gfx/decode/span_reader.h"

namespace gfx {

// The kit's format codes.
enum class PictureFormat : uint32_t {
  kBmp = 1,
  kJpeg = 4,
  kPng = 5,
};

class CImageDecoder {
 public:
  virtual ~CImageDecoder() = default;
  virtual PictureFormat GetFormat() const = 0;
  // True when `picture` was filled from a decodable file.
  virtual bool Decode(Bytes file, DecodedPicture& picture) = 0;
};

// Baseline JFIF files, through the JPEG core that the Blt converter uses.
class CJpegImageDecoder final : public CImageDecoder {
 public:
  PictureFormat GetFormat() const override { return PictureFormat::kJpeg; }
  bool Decode(Bytes file, DecodedPicture& picture) override;
};

class CPngImageDecoder final : public CImageDecoder {
 public:
  PictureFormat GetFormat() const override { return PictureFormat::kPng; }
  bool Decode(Bytes file, DecodedPicture& picture) override;
};

class CBmpImageDecoder final : public CImageDecoder {
 public:
  PictureFormat GetFormat() const override { return PictureFormat::kBmp; }
  bool Decode(Bytes file, DecodedPicture& picture) override;
};

// A decoder for `file`, or null when it does not know the data.
using DecoderFactory = std::unique_ptr<CImageDecoder> (*)(Bytes file);

// Asks the registered factories in order, then takes the JPEG decoder for
// data that starts FF D8 FF, then the PNG decoder for the PNG signature,
// and falls back to the BMP decoder, which checks its own data. Null only
// when memory is short.
std::unique_ptr<CImageDecoder> CreateImageDecoder(Bytes file, std::span<const DecoderFactory> registered = {});

}  // namespace gfx
