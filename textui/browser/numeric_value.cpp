// The numbers of a NUMERIC question: display base, range checks, steps and
// the text the field shows. Signed display compares and prints by the
// question's width; the other bases treat the value as unsigned.
#include <algorithm>

#include "engine/format.h"
#include "engine/ifr_access.h"
#include "textui/browser/numeric_controls.h"

namespace {

constexpr UINTN kNumericFlagsOffset = 13;
constexpr UINT8 kDisplayMask = 0x30;
constexpr UINT8 kDisplaySigned = 0x00;
constexpr UINT8 kDisplayHexadecimal = 0x20;
constexpr UINT8 kNumericOpcode = 0x07;
constexpr UINT32 kBitsPerByte = 8;
constexpr UINT16 kWidestValue = 8;
constexpr UINTN kMaximumDigits = 20;  // 2^64 - 1 in decimal

UINT64 LowBytes(UINT64 value, UINT16 width) {
  return width >= kWidestValue ? value : value & ((UINT64{1} << (width * kBitsPerByte)) - 1);
}

INT64 SignExtend(UINT64 value, UINT16 width) {
  if (width >= kWidestValue) return static_cast<INT64>(value);
  const UINT32 unused = (kWidestValue - width) * kBitsPerByte;
  return static_cast<INT64>(value << unused) >> unused;
}

bool IsSigned(const NumericControl& control) { return control.Base == NumericBase::Signed; }

bool Below(const NumericControl& control, UINT64 a, UINT64 b) {
  return IsSigned(control) ? static_cast<INT64>(a) < static_cast<INT64>(b) : a < b;
}

// Unsigned decimal: the printer's decimal conversions are signed.
void PutUnsignedDecimal(CHAR16* text, UINTN size, UINT64 value) {
  CHAR16 digits[kMaximumDigits];
  UINTN count = 0;
  do {
    digits[count++] = static_cast<CHAR16>(u'0' + value % 10);
    value /= 10;
  } while (value != 0);
  UINTN at = 0;
  while (count > 0 && at + 1 < size) text[at++] = digits[--count];
  text[at] = 0;
}

std::optional<UINT64> AccumulateDigit(UINT64 value, UINT32 base, UINT32 digit) {
  UINT64 result = 0;
  if (__builtin_mul_overflow(value, base, &result) || __builtin_add_overflow(result, digit, &result)) {
    return std::nullopt;
  }
  return result;
}

std::optional<UINT32> DigitValue(CHAR16 c, UINT32 base) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (base != 16) return std::nullopt;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return std::nullopt;
}

}  // namespace

NumericBase NumericBaseOf(const UINT8* opcode) {
  auto bytes = OpcodeAt(opcode);
  if (!bytes || (*bytes)[0] != kNumericOpcode || bytes->size() <= kNumericFlagsOffset) return NumericBase::Hexadecimal;
  switch ((*bytes)[kNumericFlagsOffset] & kDisplayMask) {
    case kDisplayHexadecimal:
      return NumericBase::Hexadecimal;
    case kDisplaySigned:
      return NumericBase::Signed;
    default:
      return NumericBase::Unsigned;
  }
}

UINT64 NumericFromStorage(UINT64 raw, UINT16 width, NumericBase base) {
  const UINT64 value = LowBytes(raw, width);
  return base == NumericBase::Signed ? static_cast<UINT64>(SignExtend(value, width)) : value;
}

bool NumericOutOfRange(const NumericControl& control, UINT64 value) {
  return Below(control, value, control.Minimum) || Below(control, control.Maximum, value);
}

bool NumericInRange(const NumericControl& control, UINT64 value) { return !NumericOutOfRange(control, value); }

UINT64 ClampNumeric(const NumericControl& control, UINT64 value) {
  if (Below(control, value, control.Minimum)) return control.Minimum;
  if (Below(control, control.Maximum, value)) return control.Maximum;
  return value;
}

bool StepNumericValue(const NumericControl& control, UINT64& value, bool plus) {
  UINT64 next = 0;
  bool overflow = false;
  if (IsSigned(control)) {
    INT64 result = 0;
    const auto step = static_cast<INT64>(control.Step);
    overflow = plus ? __builtin_add_overflow(static_cast<INT64>(value), step, &result)
                    : __builtin_sub_overflow(static_cast<INT64>(value), step, &result);
    next = static_cast<UINT64>(result);
  } else {
    overflow =
        plus ? __builtin_add_overflow(value, control.Step, &next) : __builtin_sub_overflow(value, control.Step, &next);
  }
  if (overflow) return false;
  if (plus ? Below(control, control.Maximum, next) : Below(control, next, control.Minimum)) return false;
  value = next;
  return true;
}

void FormatNumericValue(NumericControl& control, UINT64 value) {
  const UINTN size = control.MaximumLength + 1U;
  switch (control.Base) {
    case NumericBase::Hexadecimal:
      FormatString(control.Text, size, u"%lx", LowBytes(value, control.ValueWidth));
      break;
    case NumericBase::Unsigned:
      PutUnsignedDecimal(control.Text, size, LowBytes(value, control.ValueWidth));
      break;
    case NumericBase::Signed:
      FormatString(control.Text, size, u"%ld", SignExtend(value, control.ValueWidth));
      break;
  }
}

std::optional<UINT64> ParseNumericText(const CHAR16* text, NumericBase base) {
  if (text == nullptr) return 0;
  const bool negative = base == NumericBase::Signed && *text == u'-';
  if (negative) ++text;
  const UINT32 radix = base == NumericBase::Hexadecimal ? 16 : 10;
  UINT64 value = 0;
  for (; auto digit = DigitValue(*text, radix); ++text) {
    auto next = AccumulateDigit(value, radix, *digit);
    if (!next) return std::nullopt;
    value = *next;
  }
  if (base != NumericBase::Signed) return value;
  // A signed number has 63 bits of magnitude, and one more below zero.
  const UINT64 limit = negative ? UINT64{1} << 63 : (UINT64{1} << 63) - 1;
  if (value > limit) return std::nullopt;
  return negative ? ~value + 1 : value;
}
