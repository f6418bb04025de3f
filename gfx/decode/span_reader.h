// A bounded reader over picture bytes. The decoders read everything that
// comes from a file through it: no read goes past the span, and every read
// says whether it fitted. The kit keeps its own small reader so that it
// stays free of the firmware's headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gfx {

using Bytes = std::span<const uint8_t>;

class SpanReader {
 public:
  constexpr SpanReader() = default;
  constexpr explicit SpanReader(Bytes bytes) : bytes_(bytes) {}

  constexpr size_t Offset() const { return offset_; }
  constexpr size_t Remaining() const { return bytes_.size() - offset_; }
  constexpr bool AtEnd() const { return offset_ == bytes_.size(); }
  constexpr Bytes Rest() const { return bytes_.subspan(offset_); }

  constexpr std::optional<uint8_t> U8() {
    if (Remaining() < 1) return std::nullopt;
    return bytes_[offset_++];
  }
  // JPEG stores its numbers big-endian.
  constexpr std::optional<uint16_t> U16Be() {
    if (Remaining() < 2) return std::nullopt;
    const auto value = static_cast<uint16_t>(bytes_[offset_] << 8 | bytes_[offset_ + 1]);
    offset_ += 2;
    return value;
  }
  // BMP stores its numbers little-endian.
  constexpr std::optional<uint16_t> U16Le() {
    if (Remaining() < 2) return std::nullopt;
    const auto value = static_cast<uint16_t>(bytes_[offset_] | bytes_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }
  constexpr std::optional<uint32_t> U32Le() {
    auto low = U16Le();
    if (!low) return std::nullopt;
    auto high = U16Le();
    if (!high) return std::nullopt;
    return static_cast<uint32_t>(*low) | static_cast<uint32_t>(*high) << 16;
  }

  constexpr std::optional<Bytes> Take(size_t count) {
    if (Remaining() < count) return std::nullopt;
    Bytes taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
  }
  constexpr bool Skip(size_t count) {
    if (Remaining() < count) return false;
    offset_ += count;
    return true;
  }
  constexpr bool Seek(size_t offset) {
    if (offset > bytes_.size()) return false;
    offset_ = offset;
    return true;
  }

 private:
  Bytes bytes_;
  size_t offset_ = 0;
};

}  // namespace gfx
