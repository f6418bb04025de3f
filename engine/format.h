// The engine's bounded UCS-2 printer. Diagnostics, version lines and every
// formatted text of the setup screens go through it; it has its own set of
// conversions and behaves the same on the host and in the firmware.
#pragma once

#include <span>
#include <type_traits>

#include "platform/uefi/base.h"

// One argument of a format: every argument takes one 64-bit slot, taken in
// order. Integers are widened (signed ones sign-extended), pointers keep
// their address, so the conversions read back what the caller passed.
class FormatSlot {
 public:
  template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr FormatSlot(T value) : bits_(static_cast<UINT64>(value)) {}
  FormatSlot(const void* pointer) : bits_(reinterpret_cast<UINT64>(pointer)) {}

  constexpr UINT64 Bits() const { return bits_; }

 private:
  UINT64 bits_;
};

// The arguments of one format call. Reading past the last one gives zero
// bits, so a format that asks for more than it was given prints zeros and
// NULL strings instead of reading a stack it does not own.
class FormatArgs {
 public:
  constexpr explicit FormatArgs(std::span<const FormatSlot> slots) : slots_(slots) {}
  constexpr UINT64 Next() { return next_ < slots_.size() ? slots_[next_++].Bits() : 0; }

 private:
  std::span<const FormatSlot> slots_;
  UINTN next_ = 0;
};

// What the printers return for a NULL buffer or format.
inline constexpr UINTN kFormatFailed = ~UINTN{0};
// A size that never limits the output.
inline constexpr UINTN kUnboundedSize = 0;

// Writes at most `size` characters including the terminator into `buffer`
// and returns the count written without the terminator.
UINTN FormatStringVaList(CHAR16* buffer, UINTN size, const CHAR16* format, FormatArgs args);

template <typename... Args>
UINTN FormatString(CHAR16* buffer, UINTN size, const CHAR16* format, Args... args) {
  const FormatSlot slots[sizeof...(Args) + 1] = {FormatSlot(args)..., FormatSlot(0)};
  return FormatStringVaList(buffer, size, format, FormatArgs(std::span(slots, sizeof...(Args))));
}

template <typename... Args>
UINTN FormatStringUnbounded(CHAR16* buffer, const CHAR16* format, Args... args) {
  return FormatString(buffer, kUnboundedSize, format, args...);
}

// The ASCII name of a status value, or NULL for a value without one.
const char* GetStatusName(UINT64 status);

// Writes the digits of `value` least significant first (0-9, then a-f) and
// returns their count; a negative decimal value ends with "-". `buffer`
// holds at least 21 characters.
UINTN NumberToDigits(UINT64 value, CHAR16* buffer, UINT32 base, bool wide);
