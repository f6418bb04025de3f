/*
 * Checks the conversions between raw value bytes and display text, in both directions, plus digit
 * counting and the freeing of binding records. Most tests are tables whose rows give an input, a
 * value type, a display form and the expected result. Formatting distinguishes empty text from a
 * null result, and parsing distinguishes a new value, a rejected text and an unchanged value. The
 * firmware fixture counts pool blocks, so results and records must be freed by the end of each
 * test.
 */
#include "gui/widgets/widget_value.h"

#include <cstring>
#include <string>
#include <vector>

#include "tests/firmware/firmware_test.h"

namespace {

using WidgetValueTest = FirmwareTest;

// Copies the object's memory as it lies, so the buffer has exactly the size of T. The short-buffer
// case relies on this: a uint8_t gives one byte where a 16-bit type needs two.
template <typename T>
std::vector<uint8_t> Bytes(T value) {
  std::vector<uint8_t> bytes(sizeof(T));
  std::memcpy(bytes.data(), &value, sizeof(T));
  return bytes;
}

// Shows a null result as a marker, so that it cannot pass for an empty string.
std::u16string Text(const PoolPtr<CHAR16>& text) { return text ? std::u16string(text.Get()) : u"<null>"; }

// Reads eight bytes whatever the value type, because parsed numbers are stored in 64 bits even for
// an 8-bit type.
uint64_t Value64(const PoolPtr<uint8_t>& value) {
  uint64_t v = 0;
  std::memcpy(&v, value.Get(), sizeof(v));
  return v;
}

struct FormatCase {
  std::vector<uint8_t> value;
  WidgetValueType type;
  DisplayFlag display;
  std::u16string text;
};

TEST_F(WidgetValueTest, FormatsEveryIntegerWidthAndDisplay) {
  // Signedness comes from the value type: the byte FF prints as 255 when unsigned and as -1 when
  // signed, both under the signed decimal display. An unknown display form gives empty text,
  // whereas an unknown type or a buffer shorter than the type gives null. A boolean of 2 prints as
  // 1.
  const FormatCase cases[] = {
      {Bytes<uint8_t>(255), WidgetValueType::kUnsigned8, DisplayFlag::kSignedDecimal, u"255"},
      {Bytes<int8_t>(-1), WidgetValueType::kSigned8, DisplayFlag::kSignedDecimal, u"-1"},
      {Bytes<uint64_t>(UINT64_MAX), WidgetValueType::kUnsigned64, DisplayFlag::kUnsignedDecimal,
       u"18446744073709551615"},
      {Bytes<uint64_t>(UINT64_MAX), WidgetValueType::kUnsigned64, DisplayFlag::kHexadecimal, u"FFFFFFFFFFFFFFFF"},
      {Bytes<int64_t>(INT64_MIN), WidgetValueType::kSigned64, DisplayFlag::kSignedDecimal, u"-9223372036854775808"},
      {Bytes<int16_t>(-300), WidgetValueType::kSigned16, DisplayFlag::kSignedDecimal, u"-300"},
      {Bytes<uint32_t>(0xBEEF), WidgetValueType::kUnsigned32, DisplayFlag::kHexadecimal, u"BEEF"},
      {Bytes<uint32_t>(0), WidgetValueType::kUnsigned32, DisplayFlag::kSignedDecimal, u"0"},
      {Bytes<uint32_t>(0), WidgetValueType::kUnsigned32, DisplayFlag::kHexadecimal, u"0"},
      {Bytes<uint32_t>(7), WidgetValueType::kUnsigned32, static_cast<DisplayFlag>(5), u""},
      {Bytes<uint8_t>(0), WidgetValueType::kUnsigned16, DisplayFlag::kSignedDecimal, u"<null>"},  // short buffer
      {Bytes<uint8_t>(2), WidgetValueType::kBoolean, DisplayFlag::kSignedDecimal, u"1"},
      {Bytes<uint8_t>(0), WidgetValueType::kBoolean, DisplayFlag::kSignedDecimal, u"0"},
      {Bytes<uint32_t>(1), static_cast<WidgetValueType>(117), DisplayFlag::kSignedDecimal, u"<null>"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(Text(FormatValueText(c.value, c.type, c.display)), c.text) << static_cast<int>(c.type);
  }
}

TEST_F(WidgetValueTest, FormatsDatesAndTimes) {
  EFI_TIME time{};
  time.Year = 2024;
  time.Month = 3;
  time.Day = 5;
  time.Hour = 7;
  time.Minute = 4;
  time.Second = 9;
  const std::vector<uint8_t> bytes = Bytes(time);
  EXPECT_EQ(Text(FormatValueText(bytes, WidgetValueType::kDate, DisplayFlag::kSignedDecimal)), u"03/05/2024");
  EXPECT_EQ(Text(FormatValueText(bytes, WidgetValueType::kTime, DisplayFlag::kSignedDecimal)), u"07:04:09");
  EXPECT_EQ(Text(FormatValueText(bytes, WidgetValueType::kHourMinute, DisplayFlag::kSignedDecimal)), u"07:04");
  // Four bytes hold the year, month and day but end before the hour, so a time cannot be formatted
  // from them.
  const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 4);
  EXPECT_EQ(Text(FormatValueText(truncated, WidgetValueType::kTime, DisplayFlag::kSignedDecimal)), u"<null>");
}

// A string question hands over exactly its maximum size, with no end mark.
TEST_F(WidgetValueTest, StringEndsWithinItsBuffer) {
  // Four characters fill all 8 bytes and leave no end mark, so the size has to stop the read.
  std::vector<uint8_t> full(8);
  std::memcpy(full.data(), u"ABCD", 8);
  EXPECT_EQ(Text(FormatValueText(full, WidgetValueType::kString, DisplayFlag::kSignedDecimal)), u"ABCD");
  std::vector<uint8_t> ended(8, 0);
  // Only two characters are copied, and the zeros behind them end the text before the buffer does.
  std::memcpy(ended.data(), u"AB", 4);
  EXPECT_EQ(Text(FormatValueText(ended, WidgetValueType::kPassword, DisplayFlag::kSignedDecimal)), u"AB");
  // No bytes at all still count as a valid, empty text and not as a failure.
  EXPECT_EQ(Text(FormatValueText({}, WidgetValueType::kText, DisplayFlag::kSignedDecimal)), u"");
}

struct ParseCase {
  const char16_t* text;
  WidgetValueType type;
  DisplayFlag display;
  bool has_value;
  uint64_t value;
};

TEST_F(WidgetValueTest, ParsesDecimalAndHexadecimalIntoSixtyFourBits) {
  // Decimal parsing skips a leading blank, takes a sign and stops at the first other character, so
  // "+007x" is 7 and an empty text is 0. Too large a decimal is held at the 64-bit maximum.
  // Hexadecimal is stricter: a bad digit, or a seventeenth digit that overflows, gives no value.
  const ParseCase cases[] = {
      {u" -12", WidgetValueType::kSigned32, DisplayFlag::kSignedDecimal, true, static_cast<uint64_t>(-12)},
      {u"+007x", WidgetValueType::kUnsigned8, DisplayFlag::kUnsignedDecimal, true, 7},
      {u"10", WidgetValueType::kUnsigned8, DisplayFlag::kUnsignedDecimal, true, 10},
      {u"", WidgetValueType::kUnsigned8, DisplayFlag::kSignedDecimal, true, 0},
      {u"99999999999999999999", WidgetValueType::kUnsigned64, DisplayFlag::kUnsignedDecimal, true, UINT64_MAX},
      {u"1f", WidgetValueType::kUnsigned16, DisplayFlag::kHexadecimal, true, 31},
      {u"1g", WidgetValueType::kUnsigned16, DisplayFlag::kHexadecimal, false, 0},
      // Exact in 64 bits, where a floating sum would round.
      {u"FFFFFFFFFFFFFFFF", WidgetValueType::kUnsigned64, DisplayFlag::kHexadecimal, true, UINT64_MAX},
      {u"123456789ABCDEF1", WidgetValueType::kUnsigned64, DisplayFlag::kHexadecimal, true, 0x123456789ABCDEF1ULL},
      {u"10000000000000000", WidgetValueType::kUnsigned64, DisplayFlag::kHexadecimal, false, 0},
  };
  for (const ParseCase& c : cases) {
    ParsedValue parsed = ParseValueText(c.text, c.type, c.display);
    ASSERT_EQ(static_cast<bool>(parsed.value), c.has_value) << std::u16string(c.text).size();
    // Even a rejected text is not reported as unchanged; a missing value with this flag clear is
    // what marks the rejection.
    EXPECT_FALSE(parsed.unchanged);
    if (c.has_value) {
      EXPECT_EQ(Value64(parsed.value), c.value);
    }
  }
}

TEST_F(WidgetValueTest, ParsesStringsAndLeavesOtherTypesAlone) {
  ParsedValue text = ParseValueText(u"abc", WidgetValueType::kString, DisplayFlag::kSignedDecimal);
  ASSERT_TRUE(text.value);
  EXPECT_EQ(std::u16string(reinterpret_cast<const CHAR16*>(text.value.Get())), u"abc");
  // These types are not edited as text, so the parser reports the old value as unchanged and
  // returns no new one.
  for (WidgetValueType type : {WidgetValueType::kBoolean, WidgetValueType::kDate, WidgetValueType::kTime}) {
    ParsedValue parsed = ParseValueText(u"1", type, DisplayFlag::kSignedDecimal);
    EXPECT_TRUE(parsed.unchanged);
    EXPECT_FALSE(parsed.value);
  }
  for (WidgetValueType type :
       {WidgetValueType::kText, WidgetValueType::kHourMinute, static_cast<WidgetValueType>(99)}) {
    // Neither flag nor value: these types are rejected outright, unlike the three above.
    ParsedValue parsed = ParseValueText(u"1", type, DisplayFlag::kSignedDecimal);
    EXPECT_FALSE(parsed.unchanged);
    EXPECT_FALSE(parsed.value);
  }
  // An unknown display form leaves a number unchanged here, whereas formatting answers the same
  // situation with empty text.
  EXPECT_TRUE(ParseValueText(u"1", WidgetValueType::kUnsigned8, static_cast<DisplayFlag>(3)).unchanged);
}

TEST_F(WidgetValueTest, CountsDigitsInTheDisplayForm) {
  // The minus sign counts, so -105 takes 4 places.
  EXPECT_EQ(CountValueDigits(Bytes<int16_t>(-105), DisplayFlag::kSignedDecimal, WidgetValueType::kSigned16), 4);
  EXPECT_EQ(CountValueDigits(Bytes<uint8_t>(255), DisplayFlag::kHexadecimal, WidgetValueType::kUnsigned8), 2);
  // Zero counts as no digits, although formatting it gives "0".
  EXPECT_EQ(CountValueDigits(Bytes<uint32_t>(0), DisplayFlag::kSignedDecimal, WidgetValueType::kUnsigned32), 0);
  // Read as unsigned, -1 is 18446744073709551615, which has 20 digits.
  EXPECT_EQ(CountValueDigits(Bytes<int64_t>(-1), DisplayFlag::kUnsignedDecimal, WidgetValueType::kSigned64), 20);
  // Nineteen digits and the sign, for a value whose positive counterpart does not fit in 64 signed
  // bits.
  EXPECT_EQ(CountValueDigits(Bytes<int64_t>(INT64_MIN), DisplayFlag::kSignedDecimal, WidgetValueType::kSigned64), 20);
}

TEST_F(WidgetValueTest, BindingRecordsAreFreedWithTheirOptionArrays) {
  auto* range = static_cast<RangeBinding*>(AllocatePoolBlock(sizeof(RangeBinding)));
  *range = RangeBinding{{BindingKind::kUnsigned16Range}, 0, 60000, 1000, DisplayFlag::kUnsignedDecimal};
  // The kind is passed along so that the record is freed according to its real type; a range owns
  // no further block.
  FreeBindingRecord(range, BindingKind::kUnsigned16Range);

  auto* list = static_cast<OptionListBinding*>(AllocatePoolBlock(sizeof(OptionListBinding)));
  *list = OptionListBinding{{BindingKind::kOptionList}, 2, AllocateZeroed<OptionEntryRecord>(2).Release(), nullptr};
  // Frees two blocks, the option array first handed over by Release above and the record that
  // holds it.
  FreeBindingRecord(list, BindingKind::kOptionList);
  // A null record is accepted and does nothing.
  FreeBindingRecord(nullptr, BindingKind::kOptionList);
  // The fixture fails the test if either pool block was left behind.
}

}  // namespace
