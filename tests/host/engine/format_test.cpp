#include "engine/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr EFI_GUID kGuid = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

struct FormatCase {
  const char* name;
  UINTN size;
  const CHAR16* format;
  std::u16string expected;
  std::vector<FormatSlot> args;
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, WritesExactlyTheExpectedText) {
  const FormatCase& c = GetParam();
  CHAR16 buffer[128];
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  const UINTN count = FormatStringVaList(buffer, c.size, c.format, FormatArgs(c.args));
  EXPECT_EQ(std::u16string(buffer), c.expected);
  EXPECT_EQ(count, c.expected.size());
  // Nothing is written past the terminator.
  EXPECT_EQ(buffer[c.expected.size() + 1], u'#');
}

const EFI_STATUS kUndefinedError40 = EfiErrorCode(40);

INSTANTIATE_TEST_SUITE_P(
    Conversions, FormatTest,
    ::testing::Values(
        FormatCase{"SizeOneWritesOnlyTheTerminator", 1, u"abc", u"", {}},
        FormatCase{"StringCutAtTheBound", 5, u"%s", u"abcd", {FormatSlot(u"abcdef")}},
        FormatCase{"ConversionCutInTheMiddle", 4, u"x%d", u"x12", {FormatSlot(12345)}},
        FormatCase{"PercentPercent", 0, u"100%%", u"100%", {}},
        FormatCase{"AsciiWidened", 0, u"%a-%S", u"ab-cd", {FormatSlot("ab"), FormatSlot("cd")}},
        FormatCase{"Character", 0, u"[%c]", u"[Z]", {FormatSlot(0x1005A)}},
        FormatCase{"NegativeDecimal", 0, u"%d", u"-42", {FormatSlot(-42)}},
        FormatCase{"PadGoesBeforeTheMinus", 0, u"%05d", u"00-42", {FormatSlot(-42)}},
        FormatCase{"BlankPadding", 0, u"%4x|", u"  ff|", {FormatSlot(255)}},
        FormatCase{"StarWidth", 0, u"%0*X", u"00AB", {FormatSlot(4), FormatSlot(0xAB)}},
        FormatCase{"ShortHexOfMinusOne", 0, u"%x", u"ffffffff", {FormatSlot(-1)}},
        FormatCase{"LongHexPrintsAllBits", 0, u"%lx", u"123456789abcdef0", {FormatSlot(0x123456789ABCDEF0ull)}},
        FormatCase{"ShortDecimalTakesLowBits", 0, u"%d", u"-1", {FormatSlot(0x1FFFFFFFFull)}},
        FormatCase{"LongDecimal", 0, u"%ld", u"-9223372036854775808", {FormatSlot(INT64_MIN)}},
        FormatCase{"Pointer", 0, u"%p", u"DEADBEEF1", {FormatSlot(0xDEADBEEF1ull)}},
        FormatCase{"GuidLower", 0, u"%g", u"7b59104a-c00d-4158-87ff-f04d6396a915", {FormatSlot(&kGuid)}},
        FormatCase{"GuidUpper", 0, u"%G", u"7B59104A-C00D-4158-87FF-F04D6396A915", {FormatSlot(&kGuid)}},
        FormatCase{"GuidCutAtTheBound", 6, u"%g", u"7b591", {FormatSlot(&kGuid)}},
        FormatCase{"StatusName", 0, u"%r", u"EFI_NOT_FOUND", {FormatSlot(EFI_NOT_FOUND)}},
        FormatCase{"WarningName", 0, u"%r", u"EFI_WARN_BUFFER_TOO_SMALL", {FormatSlot(EFI_WARN_BUFFER_TOO_SMALL)}},
        FormatCase{"StatusWithoutName", 0, u"%r", u"Status Code(28)", {FormatSlot(kUndefinedError40)}},
        FormatCase{"UnknownLetterConsumesNothing", 0, u"%y%d", u"y7", {FormatSlot(7)}},
        FormatCase{"StarTakesItsArgumentEvenForUnknown", 0, u"%*y%d", u"y9", {FormatSlot(3), FormatSlot(9)}},
        FormatCase{"MissingArgumentsReadAsZero", 0, u"%d %s.", u"0 .", {}},
        FormatCase{"HugeWidthIsClampedAndBounded", 8, u"%99999999999d", u"       ", {FormatSlot(1)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatNullTest, NullBufferOrFormatFails) {
  CHAR16 buffer[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(FormatString(nullptr, 4, u"x"), kFormatFailed);
  EXPECT_EQ(FormatString(buffer, 4, nullptr), kFormatFailed);
  EXPECT_EQ(buffer[0], u'#');
}

TEST(StatusNameTest, NamesFollowTheClassOfTheValue) {
  EXPECT_STREQ(GetStatusName(0), "EFI_SUCCESS");
  EXPECT_STREQ(GetStatusName(StatusValue(EFI_LOAD_ERROR)), "EFI_LOAD_ERROR");
  EXPECT_STREQ(GetStatusName(StatusValue(EfiErrorCode(30))), "EFI_UNDEFINED_30");
  EXPECT_EQ(GetStatusName(StatusValue(EfiErrorCode(31))), nullptr);
  EXPECT_EQ(GetStatusName(5), nullptr);
  EXPECT_STREQ(GetStatusName(UINT64{1} << 61 | 1), "EFI_WARN_INTERRUPT_SOURCE_QUIESCED");
  EXPECT_STREQ(GetStatusName(UINT64{5} << 61 | 2), "EFI_NOT_AVAILABLE_YET");
  EXPECT_STREQ(GetStatusName(UINT64{6} << 61 | 2), "EFI_DBE_BOF");
  EXPECT_EQ(GetStatusName(UINT64{6} << 61), nullptr);
}

}  // namespace
