#include "engine/text_codes.h"

#include "engine/format.h"

namespace {

// The parameters of a sequence stand within this many characters of its "[".
constexpr UINTN kMaxSequenceBody = 8;
constexpr UINTN kTwoDigitBufferSize = 10;
// The text-mode browser asks for base 32 when it wants a signed decimal.
constexpr UINT32 kSignedDecimalBase = 32;

bool IsDecimal(CHAR16 c) { return c >= u'0' && c <= u'9'; }

INT64 HexDigitValue(CHAR16 c) {
  if (IsDecimal(c)) return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

UINT64 ReadDecimal(const CHAR16* text) {
  UINT64 value = 0;
  for (; IsDecimal(*text); ++text) value = value * 10 + static_cast<UINT64>(*text - u'0');
  return value;
}

}  // namespace

UINTN ParseColorEscapeSequence(const CHAR16* text, ColorEscape& out) {
  if (text == nullptr || text[0] != kEscape || text[1] != u'[') return 0;
  if (text[2] == u'm') return 2;
  UINT8 number = 0;
  UINTN separators = 0;
  for (UINTN i = 2; i < 2 + kMaxSequenceBody && text[i] != u'\0'; ++i) {
    const CHAR16 c = text[i];
    if (IsDecimal(c)) {
      number = static_cast<UINT8>(number * 10 + (c - u'0'));
    } else if (c == u';' && separators < 2) {
      (separators++ == 0 ? out.first : out.second) = number;
      number = 0;
    }
    if (text[i + 1] == u'm') {
      out.last = number;
      return i + 1;
    }
  }
  return 0;
}

INT64 StringToNumber(const CHAR16* text, UINT32 base) {
  if (text == nullptr) return 0;
  if (base == 10) return static_cast<INT64>(ReadDecimal(text));
  if (base == kSignedDecimalBase) {
    const bool negative = *text == u'-';
    const auto magnitude = static_cast<INT64>(ReadDecimal(negative ? text + 1 : text));
    return negative ? -magnitude : magnitude;
  }
  if (base != 16) return 0;
  UINT64 value = 0;
  for (INT64 digit = HexDigitValue(*text); digit >= 0; digit = HexDigitValue(*++text)) {
    value = value * 16 + static_cast<UINT64>(digit);
  }
  return static_cast<INT64>(value);
}

CHAR16* FormatTwoDigits(UINT64 number, CHAR16* buffer) {
  FormatString(buffer, kTwoDigitBufferSize, number > 9 ? u"%d" : u"0%d", number);
  return buffer;
}
