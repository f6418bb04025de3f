// Network byte order on top of ByteReader, and a bounded writer for the
// frames the client builds. Every packet the client sends is assembled in a
// fixed buffer of one Ethernet frame; an append that does not fit fails and
// leaves the frame as it was.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/bytes.h"

using MacAddress = std::array<UINT8, 6>;
using Ipv4Address = std::array<UINT8, 4>;

// An Ethernet frame without its check sequence.
inline constexpr UINTN kEthernetFrameCapacity = 1514;

inline std::optional<UINT16> ReadBe16(ByteReader& reader) {
  auto bytes = reader.Take(2);
  if (!bytes) return std::nullopt;
  return static_cast<UINT16>(((*bytes)[0] << 8) | (*bytes)[1]);
}

inline std::optional<UINT32> ReadBe32(ByteReader& reader) {
  auto bytes = reader.Take(4);
  if (!bytes) return std::nullopt;
  return (UINT32{(*bytes)[0]} << 24) | (UINT32{(*bytes)[1]} << 16) | (UINT32{(*bytes)[2]} << 8) | (*bytes)[3];
}

inline std::optional<UINT16> Be16At(ByteSpan bytes, UINTN offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
  return static_cast<UINT16>((bytes[offset] << 8) | bytes[offset + 1]);
}

template <UINTN Capacity>
class WireBuffer {
 public:
  UINTN Size() const { return size_; }
  ByteSpan View() const { return ByteSpan(bytes_.data(), size_); }
  std::span<UINT8> Mutable() { return std::span<UINT8>(bytes_.data(), size_); }

  bool Append(ByteSpan data) {
    if (Capacity - size_ < data.size()) return false;
    for (UINT8 byte : data) bytes_[size_++] = byte;
    return true;
  }
  bool Append8(UINT8 value) { return Append(ByteSpan(&value, 1)); }
  bool Append16(UINT16 value) {
    const UINT8 bytes[] = {static_cast<UINT8>(value >> 8), static_cast<UINT8>(value)};
    return Append(bytes);
  }
  bool Append32(UINT32 value) {
    return Append16(static_cast<UINT16>(value >> 16)) && Append16(static_cast<UINT16>(value));
  }
  // Writes a big-endian value over bytes already appended.
  void Patch16(UINTN offset, UINT16 value) {
    bytes_[offset] = static_cast<UINT8>(value >> 8);
    bytes_[offset + 1] = static_cast<UINT8>(value);
  }
  void Truncate(UINTN size) {
    if (size < size_) size_ = size;
  }

 private:
  std::array<UINT8, Capacity> bytes_{};
  UINTN size_ = 0;
};

using EthernetFrame = WireBuffer<kEthernetFrameCapacity>;
