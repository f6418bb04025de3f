#include "gui/widgets/widget_value.h"

#include <algorithm>
#include <optional>

#include "platform/bytes.h"

namespace {

constexpr uint64_t kDecimalBase = 10;
constexpr uint64_t kHexBase = 16;
constexpr int kHexDigitBits = 4;
constexpr uint64_t kHexTopNibbleMask = 0xF000000000000000ULL;
constexpr int kDateTextSize = 11;      // "MM/DD/YYYY" and its end mark
constexpr int kTimeTextSize = 9;       // "HH:MM:SS"
constexpr int kShortTimeTextSize = 6;  // "HH:MM"

bool IsIntegerType(WidgetValueType type) {
  const auto code = static_cast<int32_t>(type);
  return (code >= 101 && code <= 104) || (code >= 110 && code <= 113);
}

bool IsStringType(WidgetValueType type) {
  return type == WidgetValueType::kString || type == WidgetValueType::kOneOf || type == WidgetValueType::kPassword ||
         type == WidgetValueType::kText;
}

PoolPtr<CHAR16> CopyText(const CHAR16* text, size_t length) {
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(length + 1);
  if (copy) std::copy_n(text, length, copy.Get());
  return copy;
}

// The string in `value`, ended by its end mark or by the buffer's end.
PoolPtr<CHAR16> CopyBoundedString(std::span<const uint8_t> value) {
  const size_t characters = value.size() / sizeof(CHAR16);
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(characters + 1);
  if (!copy) return copy;
  ByteReader reader(value);
  for (size_t i = 0; i < characters; ++i) {
    const auto c = reader.Read<CHAR16>();
    if (!c || *c == 0) break;
    copy.Get()[i] = *c;
  }
  return copy;
}

void Reverse(CHAR16* text, size_t length) { std::reverse(text, text + length); }

size_t WriteUnsigned(uint64_t value, uint64_t base, CHAR16* text) {
  size_t length = 0;
  do {
    const auto digit = static_cast<unsigned>(value % base);
    text[length++] = static_cast<CHAR16>(digit < kDecimalBase ? u'0' + digit : u'A' + (digit - kDecimalBase));
    value /= base;
  } while (value != 0);
  text[length] = 0;
  Reverse(text, length);
  return length;
}

void WriteTwoDigits(CHAR16* at, unsigned value) {
  at[0] = static_cast<CHAR16>(u'0' + (value / kDecimalBase) % kDecimalBase);
  at[1] = static_cast<CHAR16>(u'0' + value % kDecimalBase);
}

std::optional<EFI_TIME> ReadTime(std::span<const uint8_t> value) { return ByteReader(value).Read<EFI_TIME>(); }

PoolPtr<CHAR16> FormatDate(std::span<const uint8_t> value) {
  const std::optional<EFI_TIME> time = ReadTime(value);
  if (!time) return {};
  PoolPtr<CHAR16> text = AllocateZeroed<CHAR16>(kDateTextSize);
  if (!text) return text;
  CHAR16* t = text.Get();
  WriteTwoDigits(t, time->Month);
  t[2] = u'/';
  WriteTwoDigits(t + 3, time->Day);
  t[5] = u'/';
  WriteTwoDigits(t + 6, time->Year / 100 % 100);
  WriteTwoDigits(t + 8, time->Year % 100);
  return text;
}

PoolPtr<CHAR16> FormatBoolean(std::span<const uint8_t> value) {
  PoolPtr<CHAR16> text = AllocateZeroed<CHAR16>(2);
  if (text) text.Get()[0] = (!value.empty() && value[0] != 0) ? u'1' : u'0';
  return text;
}

// The text's low bytes: the decimal conversion reads ASCII.
std::optional<uint64_t> ParseDecimal(const CHAR16* text) {
  while (*text == u' ' || *text == u'\t') ++text;
  bool negative = false;
  if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
  uint64_t magnitude = 0;
  bool overflow = false;
  for (; (*text & 0xFF) >= '0' && (*text & 0xFF) <= '9'; ++text) {
    const uint64_t digit = (*text & 0xFF) - '0';
    if (magnitude > (UINT64_MAX - digit) / kDecimalBase) overflow = true;
    magnitude = magnitude * kDecimalBase + digit;
  }
  if (overflow) return UINT64_MAX;
  return negative ? 0 - magnitude : magnitude;
}

PoolPtr<uint8_t> NewValue(uint64_t value) {
  PoolPtr<uint8_t> buffer = AllocateZeroed<uint8_t>(sizeof(value));
  if (buffer) __builtin_memcpy(buffer.Get(), &value, sizeof(value));
  return buffer;
}

size_t TextLength(const CHAR16* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

void FreeBindingRecord(QuestionBindingRecord* record, BindingKind kind) {
  if (record == nullptr) return;
  if (kind == BindingKind::kOptionList) FreePoolBlock(static_cast<OptionListBinding*>(record)->options);
  FreePoolBlock(record);
}

bool LoadIntegerValue(std::span<const uint8_t> value, WidgetValueType type, int64_t* result) {
  ByteReader reader(value);
  std::optional<int64_t> loaded;
  switch (type) {
    case WidgetValueType::kUnsigned8:
      loaded = reader.Read<uint8_t>();
      break;
    case WidgetValueType::kUnsigned16:
      loaded = reader.Read<uint16_t>();
      break;
    case WidgetValueType::kUnsigned32:
      loaded = reader.Read<uint32_t>();
      break;
    case WidgetValueType::kUnsigned64:
      loaded = reader.Read<int64_t>();
      break;
    case WidgetValueType::kSigned8:
      loaded = reader.Read<int8_t>();
      break;
    case WidgetValueType::kSigned16:
      loaded = reader.Read<int16_t>();
      break;
    case WidgetValueType::kSigned32:
      loaded = reader.Read<int32_t>();
      break;
    case WidgetValueType::kSigned64:
      loaded = reader.Read<int64_t>();
      break;
    default:
      return false;
  }
  if (!loaded) return false;
  *result = *loaded;
  return true;
}

void FormatSignedDecimal(int64_t value, std::span<CHAR16, kDecimalTextSize> text) {
  // The magnitude is taken unsigned, so the most negative value has one too.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  CHAR16* digits = text.data();
  if (value < 0) *digits++ = u'-';
  WriteUnsigned(magnitude, kDecimalBase, digits);
}

PoolPtr<CHAR16> FormatIntegerValue(std::span<const uint8_t> value, WidgetValueType type, DisplayFlag display) {
  int64_t number = 0;
  if (!IsIntegerType(type) || !LoadIntegerValue(value, type, &number)) return {};
  PoolPtr<CHAR16> text = AllocateZeroed<CHAR16>(kDecimalTextSize);
  if (!text) return text;
  const std::span<CHAR16, kDecimalTextSize> buffer(text.Get(), kDecimalTextSize);
  switch (display) {
    case DisplayFlag::kSignedDecimal:
      FormatSignedDecimal(number, buffer);
      break;
    case DisplayFlag::kUnsignedDecimal:
      WriteUnsigned(static_cast<uint64_t>(number), kDecimalBase, buffer.data());
      break;
    case DisplayFlag::kHexadecimal:
      WriteUnsigned(static_cast<uint64_t>(number), kHexBase, buffer.data());
      break;
  }
  return text;
}

PoolPtr<CHAR16> FormatTimeValue(std::span<const uint8_t> value, WidgetValueType type, bool short_form) {
  if (type != WidgetValueType::kTime && type != WidgetValueType::kHourMinute) return {};
  const std::optional<EFI_TIME> time = ReadTime(value);
  if (!time) return {};
  PoolPtr<CHAR16> text = AllocateZeroed<CHAR16>(short_form ? kShortTimeTextSize : kTimeTextSize);
  if (!text) return text;
  CHAR16* t = text.Get();
  WriteTwoDigits(t, time->Hour);
  t[2] = u':';
  WriteTwoDigits(t + 3, time->Minute);
  if (short_form) return text;
  t[5] = u':';
  WriteTwoDigits(t + 6, time->Second);
  return text;
}

PoolPtr<CHAR16> FormatValueText(std::span<const uint8_t> value, WidgetValueType type, DisplayFlag display) {
  if (IsIntegerType(type)) return FormatIntegerValue(value, type, display);
  if (IsStringType(type)) return CopyBoundedString(value);
  switch (type) {
    case WidgetValueType::kBoolean:
      return FormatBoolean(value);
    case WidgetValueType::kDate:
      return FormatDate(value);
    case WidgetValueType::kTime:
      return FormatTimeValue(value, type, false);
    case WidgetValueType::kHourMinute:
      return FormatTimeValue(value, type, true);
    default:
      return {};
  }
}

bool ParseHexText(const CHAR16* text, uint64_t* value) {
  uint64_t sum = 0;
  for (; *text != 0; ++text) {
    const CHAR16 c = *text;
    uint64_t digit = 0;
    if (c >= u'0' && c <= u'9') {
      digit = c - u'0';
    } else if (c >= u'A' && c <= u'F') {
      digit = c - u'A' + kDecimalBase;
    } else if (c >= u'a' && c <= u'f') {
      digit = c - u'a' + kDecimalBase;
    } else {
      return false;
    }
    if ((sum & kHexTopNibbleMask) != 0) return false;
    sum = (sum << kHexDigitBits) | digit;
  }
  *value = sum;
  return true;
}

ParsedValue ParseValueText(const CHAR16* text, WidgetValueType type, DisplayFlag display) {
  ParsedValue result;
  if (text == nullptr) return result;
  if (IsIntegerType(type)) {
    uint64_t number = 0;
    if (display == DisplayFlag::kHexadecimal) {
      if (ParseHexText(text, &number)) result.value = NewValue(number);
    } else if (display == DisplayFlag::kSignedDecimal || display == DisplayFlag::kUnsignedDecimal) {
      result.value = NewValue(*ParseDecimal(text));
    } else {
      result.unchanged = true;
    }
    return result;
  }
  if (type == WidgetValueType::kString || type == WidgetValueType::kOneOf || type == WidgetValueType::kPassword) {
    result.value.Reset(reinterpret_cast<uint8_t*>(CopyText(text, TextLength(text)).Release()));
  } else if (type == WidgetValueType::kBoolean || type == WidgetValueType::kDate || type == WidgetValueType::kTime) {
    result.unchanged = true;
  }
  return result;
}

uint16_t CountValueDigits(std::span<const uint8_t> value, DisplayFlag display, WidgetValueType type) {
  int64_t number = 0;
  if (!LoadIntegerValue(value, type, &number) || number == 0) return 0;
  uint64_t magnitude = static_cast<uint64_t>(number);
  uint64_t base = kDecimalBase;
  uint16_t count = 0;
  if (display == DisplayFlag::kSignedDecimal) {
    if (number < 0) {
      magnitude = 0 - magnitude;
      ++count;
    }
  } else if (display == DisplayFlag::kHexadecimal) {
    base = kHexBase;
  } else if (display != DisplayFlag::kUnsignedDecimal) {
    return 0;
  }
  for (; magnitude != 0; magnitude /= base) ++count;
  return count;
}
