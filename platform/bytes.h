// The one way to read bytes that come from outside: variables, IFR, device
// paths, pictures, archives and packets. A ByteReader never reads past its
// span; every read says whether it succeeded. Parsers built on it are pure
// functions from bytes to a record, and those are what the fuzzers drive.
#pragma once

#include <optional>
#include <span>
#include <type_traits>

#include "platform/uefi/base.h"

using ByteSpan = std::span<const UINT8>;

class ByteReader {
 public:
  constexpr ByteReader() = default;
  constexpr explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}
  ByteReader(const void* data, UINTN size) : bytes_(static_cast<const UINT8*>(data), size) {}

  constexpr UINTN Offset() const { return offset_; }
  constexpr UINTN Remaining() const { return bytes_.size() - offset_; }
  constexpr bool AtEnd() const { return offset_ == bytes_.size(); }
  constexpr ByteSpan Whole() const { return bytes_; }
  constexpr ByteSpan Rest() const { return bytes_.subspan(offset_); }

  // Reads a little-endian trivially copyable value and advances past it.
  template <typename T>
  std::optional<T> Read() {
    static_assert(std::is_trivially_copyable_v<T>);
    auto value = Peek<T>();
    if (value) offset_ += sizeof(T);
    return value;
  }

  template <typename T>
  std::optional<T> Peek() const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (Remaining() < sizeof(T)) return std::nullopt;
    T value;
    __builtin_memcpy(&value, bytes_.data() + offset_, sizeof(T));
    return value;
  }

  // Takes the next `count` bytes as a span of their own.
  std::optional<ByteSpan> Take(UINTN count) {
    if (Remaining() < count) return std::nullopt;
    ByteSpan taken = bytes_.subspan(offset_, count);
    offset_ += count;
    return taken;
  }

  // Takes the next `count` bytes as a reader of their own.
  std::optional<ByteReader> Sub(UINTN count) {
    auto taken = Take(count);
    if (!taken) return std::nullopt;
    return ByteReader(*taken);
  }

  bool Skip(UINTN count) {
    if (Remaining() < count) return false;
    offset_ += count;
    return true;
  }

  bool Seek(UINTN offset) {
    if (offset > bytes_.size()) return false;
    offset_ = offset;
    return true;
  }

 private:
  ByteSpan bytes_;
  UINTN offset_ = 0;
};

// Reads a value at an absolute offset of a span, or nothing when it does not fit.
template <typename T>
std::optional<T> ReadAt(ByteSpan bytes, UINTN offset) {
  if (offset > bytes.size()) return std::nullopt;
  return ByteReader(bytes.subspan(offset)).Peek<T>();
}
