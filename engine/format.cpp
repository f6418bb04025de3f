// The conversions of the engine's printer. A FormatWriter owns the bound:
// every character goes through Put, so no conversion can overrun the buffer.
#include "engine/format.h"

#include <limits>

namespace {

constexpr UINTN kMaxDigits = 21;  // 20 decimal digits of 64 bits and a sign
constexpr CHAR16 kHexDigits[] = u"0123456789abcdef";

class FormatWriter {
 public:
  FormatWriter(CHAR16* buffer, UINTN size)
      : buffer_(buffer), capacity_(size == kUnboundedSize ? ~UINTN{0} : size - 1) {}

  bool Full() const { return count_ == capacity_; }
  UINTN Finish() {
    buffer_[count_] = u'\0';
    return count_;
  }

  void Put(CHAR16 character) {
    if (!Full()) buffer_[count_++] = character;
  }
  void PutWide(const CHAR16* text) {
    for (; text != nullptr && *text != u'\0' && !Full(); ++text) Put(*text);
  }
  void PutAscii(const char* text, bool upper = false) {
    for (; text != nullptr && *text != '\0' && !Full(); ++text) Put(upper ? ToUpper(*text) : *text);
  }
  void PutRepeated(CHAR16 character, INT64 count) {
    for (; count > 0 && !Full(); --count) Put(character);
  }

 private:
  static CHAR16 ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<CHAR16>(c - 'a' + 'A') : c; }

  CHAR16* buffer_;
  UINTN capacity_;
  UINTN count_ = 0;
};

// The flag and width between "%" and the conversion letter.
struct FieldSpec {
  CHAR16 pad = u' ';
  INT64 width = 0;
  bool wide = false;
};

bool IsDigit(CHAR16 c) { return c >= u'0' && c <= u'9'; }

INT64 ClampToInt32(INT64 value) {
  constexpr INT64 kMin = std::numeric_limits<INT32>::min();
  constexpr INT64 kMax = std::numeric_limits<INT32>::max();
  return value < kMin ? kMin : (value > kMax ? kMax : value);
}

// Reads a decimal width: blanks and tabs skipped, an optional sign, then
// digits; the value saturates so that a long digit run cannot overflow.
INT64 ParseWidth(const CHAR16*& format) {
  while (*format == u' ' || *format == u'\t') ++format;
  const bool negative = *format == u'-';
  if (*format == u'-' || *format == u'+') ++format;
  INT64 value = 0;
  for (; IsDigit(*format); ++format) {
    value = value > (INT64{1} << 40) ? value : value * 10 + (*format - u'0');
  }
  return ClampToInt32(negative ? -value : value);
}

FieldSpec ParseField(const CHAR16*& format, FormatArgs& args) {
  FieldSpec field;
  if (*format == u'0') {
    field.pad = u'0';
    ++format;
  }
  if (*format == u'*') {
    field.width = static_cast<INT32>(static_cast<UINT32>(args.Next()));
    ++format;
  } else {
    field.width = ParseWidth(format);
  }
  const CHAR16 next = format[format[0] == u'l' ? 1 : 0];
  if (*format == u'l' && (next == u'd' || next == u'i' || next == u'x' || next == u'X')) {
    field.wide = true;
    ++format;
  }
  return field;
}

void PutNumber(FormatWriter& out, const FieldSpec& field, UINT64 value, UINT32 base, bool upper) {
  CHAR16 digits[kMaxDigits];
  const UINTN count = NumberToDigits(value, digits, base, field.wide);
  out.PutRepeated(field.pad, field.width - static_cast<INT64>(count));
  for (UINTN i = count; i > 0; --i) {
    const CHAR16 digit = digits[i - 1];
    out.Put(upper && digit >= u'a' && digit <= u'f' ? static_cast<CHAR16>(digit - u'a' + u'A') : digit);
  }
}

void PutGuid(FormatWriter& out, const EFI_GUID* guid, bool upper) {
  if (guid == nullptr) return;
  const FieldSpec word{.pad = u'0', .width = 8};
  const FieldSpec half{.pad = u'0', .width = 4};
  const FieldSpec byte{.pad = u'0', .width = 2};
  PutNumber(out, word, guid->Data1, 16, upper);
  out.Put(u'-');
  PutNumber(out, half, guid->Data2, 16, upper);
  out.Put(u'-');
  PutNumber(out, half, guid->Data3, 16, upper);
  out.Put(u'-');
  for (int i = 0; i < 8; ++i) {
    if (i == 2) out.Put(u'-');
    PutNumber(out, byte, guid->Data4[i], 16, upper);
  }
}

void PutStatus(FormatWriter& out, UINT64 status) {
  if (const char* name = GetStatusName(status)) {
    out.PutAscii(name);
    return;
  }
  out.PutAscii("Status Code(");
  PutNumber(out, FieldSpec{}, status & 0xFFFFFFFFu, 16, true);
  out.Put(u')');
}

// Runs one conversion; returns false for a letter that is no conversion,
// which the caller then copies as it stands.
bool PutConversion(FormatWriter& out, CHAR16 letter, const FieldSpec& field, FormatArgs& args) {
  switch (letter) {
    case u's':
      out.PutWide(reinterpret_cast<const CHAR16*>(args.Next()));
      return true;
    case u'S':
    case u'a':
      out.PutAscii(reinterpret_cast<const char*>(args.Next()));
      return true;
    case u'c':
      out.Put(static_cast<CHAR16>(args.Next()));
      return true;
    case u'g':
    case u'G':
      PutGuid(out, reinterpret_cast<const EFI_GUID*>(args.Next()), letter == u'G');
      return true;
    case u'r':
      PutStatus(out, args.Next());
      return true;
    case u'd':
    case u'i':
      PutNumber(out, field, args.Next(), 10, false);
      return true;
    case u'x':
    case u'X':
      PutNumber(out, field, args.Next(), 16, letter == u'X');
      return true;
    case u'p':
      PutNumber(out, FieldSpec{.pad = field.pad, .width = field.width, .wide = true}, args.Next(), 16, true);
      return true;
    default:
      return false;
  }
}

}  // namespace

UINTN NumberToDigits(UINT64 value, CHAR16* buffer, UINT32 base, bool wide) {
  if (!wide) {
    const UINT32 low = static_cast<UINT32>(value);
    value = base == 10 ? static_cast<UINT64>(static_cast<INT64>(static_cast<INT32>(low))) : low;
  }
  const bool negative = base == 10 && static_cast<INT64>(value) < 0;
  UINT64 magnitude = negative ? ~value + 1 : value;
  UINTN count = 0;
  do {
    buffer[count++] = kHexDigits[magnitude % base];
    magnitude /= base;
  } while (magnitude != 0);
  if (negative) buffer[count++] = u'-';
  return count;
}

UINTN FormatStringVaList(CHAR16* buffer, UINTN size, const CHAR16* format, FormatArgs args) {
  if (buffer == nullptr || format == nullptr) return kFormatFailed;
  FormatWriter out(buffer, size);
  while (*format != u'\0' && !out.Full()) {
    if (*format != u'%') {
      out.Put(*format++);
      continue;
    }
    ++format;
    if (*format == u'%') {
      out.Put(*format++);
      continue;
    }
    const FieldSpec field = ParseField(format, args);
    if (*format == u'\0') break;
    const CHAR16 letter = *format++;
    if (!PutConversion(out, letter, field, args)) out.Put(letter);
  }
  return out.Finish();
}
