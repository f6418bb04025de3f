#include "gfx/decode/jpeg_bits.h"

namespace gfx {
namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStuffedZero = 0x00;
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kLastRestart = 0xD7;

}  // namespace

bool JpegBitReader::FetchByte() {
  SpanReader reader(data_);
  if (!reader.Seek(position_)) return false;
  auto byte = reader.U8();
  if (!byte) return false;
  if (*byte == kMarkerPrefix) {
    auto next = reader.U8();
    if (!next) return false;
    // FF 00 is a data byte FF. Any other marker inside the data is stepped
    // over and the byte after it is taken as data, as the encoders that put
    // stray markers there expect.
    if (*next != kStuffedZero) byte = reader.U8();
    if (!byte) return false;
  }
  position_ = reader.Offset();
  current_ = *byte;
  bitsLeft_ = 8;
  return true;
}

std::optional<uint32_t> JpegBitReader::Bit() {
  if (bitsLeft_ == 0 && !FetchByte()) return std::nullopt;
  --bitsLeft_;
  return (current_ >> bitsLeft_) & 1u;
}

std::optional<uint32_t> JpegBitReader::Bits(uint32_t count) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < count; ++i) {
    auto bit = Bit();
    if (!bit) return std::nullopt;
    value = value << 1 | *bit;
  }
  return value;
}

bool JpegBitReader::SkipRestartMarker() {
  if (position_ > data_.size() || data_.size() - position_ < 2) return false;
  const uint8_t marker = data_[position_ + 1];
  if (data_[position_] != kMarkerPrefix || marker < kFirstRestart || marker > kLastRestart) return false;
  position_ += 2;
  bitsLeft_ = 0;
  return true;
}

}  // namespace gfx
