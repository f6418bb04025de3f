// What a widget shows and edits: a question's value as raw little-endian
// bytes of a WidgetValueType, its limits as a QuestionBindingRecord, and the
// conversions between a value and its text. Every text or value returned is
// a new pool block that the caller owns; a null result means nothing to show
// (formatting) or no change (parsing).
#pragma once

#include <cstdint>
#include <span>

#include "platform/owned.h"
#include "platform/uefi/base.h"

enum class WidgetValueType : int32_t {
  kUnsigned8 = 101,
  kUnsigned16 = 102,
  kUnsigned32 = 103,
  kUnsigned64 = 104,
  kString = 105,
  kOneOf = 106,
  kBoolean = 107,
  kDate = 108,
  kTime = 109,
  kSigned8 = 110,
  kSigned16 = 111,
  kSigned32 = 112,
  kSigned64 = 113,
  kPassword = 114,
  kText = 115,
  kHourMinute = 116,
};

// The numeric display flags of a question.
enum class DisplayFlag : uint8_t { kSignedDecimal = 0, kUnsignedDecimal = 16, kHexadecimal = 32 };

enum class BindingKind : uint32_t {
  kTextLength = 201,
  kOptionList = 202,
  kOptionEntry = 203,
  kSigned8Range = 204,
  kSigned16Range = 205,
  kSigned32Range = 206,
  kSigned64Range = 207,
  kUnsigned8Range = 208,
  kUnsigned16Range = 209,
  kUnsigned32Range = 210,
  kUnsigned64Range = 211,
};

struct OptionEntryRecord {
  BindingKind kind = BindingKind::kOptionEntry;
  uint8_t flag = 0;
  WidgetValueType value_type = WidgetValueType::kString;
  const CHAR16* text = nullptr;  // borrowed; null for an option without text
};

// The head of every binding record; the kind names the record that follows.
struct QuestionBindingRecord {
  BindingKind kind;
};

struct TextLengthBinding : QuestionBindingRecord {
  uint16_t minimum_length;
  uint16_t maximum_length;
};

// The count has 16 bits: a file list can hold more than 255 entries.
struct OptionListBinding : QuestionBindingRecord {
  uint16_t count;
  OptionEntryRecord* options;  // owned pool array of `count` entries
  const CHAR16* text;          // borrowed, or null
};

// Every numeric range, signed or unsigned, in 64 bits: a question's step is
// as wide as its value, and a narrower field would commit wrong values.
struct RangeBinding : QuestionBindingRecord {
  uint64_t minimum;
  uint64_t maximum;
  uint64_t step;
  DisplayFlag display;
};

// Releases a record of the given kind and, for an option list, its array
// (not the option texts). A null record is ignored.
void FreeBindingRecord(QuestionBindingRecord* record, BindingKind kind);

// Text of a value; `value` holds the bytes handed over, and a string ends at
// its end mark or at the end of the buffer, whichever comes first.
PoolPtr<CHAR16> FormatValueText(std::span<const uint8_t> value, WidgetValueType type, DisplayFlag display);
PoolPtr<CHAR16> FormatIntegerValue(std::span<const uint8_t> value, WidgetValueType type, DisplayFlag display);
PoolPtr<CHAR16> FormatTimeValue(std::span<const uint8_t> value, WidgetValueType type, bool short_form);

// The value of a text. Integers give an 8-byte buffer whatever their width;
// strings a copy of the text. `unchanged` is true for the types and flags
// whose text is not converted (the caller keeps its old value).
struct ParsedValue {
  PoolPtr<uint8_t> value;
  bool unchanged = false;
};
ParsedValue ParseValueText(const CHAR16* text, WidgetValueType type, DisplayFlag display);

// The value of a hexadecimal text, or nothing for a character that is not a
// hexadecimal digit or a value beyond 64 bits. An empty text is 0.
bool ParseHexText(const CHAR16* text, uint64_t* value);

// Reads an integer type, widening by its signedness; false for other types
// or a buffer shorter than the type.
bool LoadIntegerValue(std::span<const uint8_t> value, WidgetValueType type, int64_t* result);

inline constexpr int kDecimalTextSize = 21;
// The decimal digits of `value`, '-' first when negative, with an end mark.
void FormatSignedDecimal(int64_t value, std::span<CHAR16, kDecimalTextSize> text);

// Digits of the value in the display form (a minus sign counts); 0 is 0.
uint16_t CountValueDigits(std::span<const uint8_t> value, DisplayFlag display, WidgetValueType type);
