// The bit reader of the entropy-coded data of a baseline JPEG: most
// significant bit first, with FF 00 standing for a data byte FF. It never
// reads past its span; running out of data fails the read, so a short file
// fails its decode instead of reading whatever memory follows it.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/decode/span_reader.h"

namespace gfx {

class JpegBitReader {
 public:
  explicit JpegBitReader(Bytes data) : data_(data) {}

  std::optional<uint32_t> Bit();
  // Reads `count` bits (at most 16) as an unsigned number.
  std::optional<uint32_t> Bits(uint32_t count);

  // At a restart point: when the next bytes are a restart marker, skips it,
  // drops the rest of the current byte and answers true.
  bool SkipRestartMarker();

 private:
  bool FetchByte();

  Bytes data_;
  size_t position_ = 0;
  uint8_t current_ = 0;
  uint32_t bitsLeft_ = 0;
};

}  // namespace gfx
