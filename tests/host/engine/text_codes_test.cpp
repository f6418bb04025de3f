#include "engine/text_codes.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
  const CHAR16* text;
  UINTN length;
  ColorEscape expected;
};

class ColorEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ColorEscapeTest, ParsesTheSequence) {
  ColorEscape parsed{.first = 0xEE, .second = 0xEE, .last = 0xEE};
  EXPECT_EQ(ParseColorEscapeSequence(GetParam().text, parsed), GetParam().length);
  EXPECT_EQ(parsed.first, GetParam().expected.first);
  EXPECT_EQ(parsed.second, GetParam().expected.second);
  EXPECT_EQ(parsed.last, GetParam().expected.last);
}

constexpr ColorEscape kUntouched{.first = 0xEE, .second = 0xEE, .last = 0xEE};

INSTANTIATE_TEST_SUITE_P(
    Sequences, ColorEscapeTest,
    ::testing::Values(EscapeCase{u"\x1B[1;37;44mText", 9, {.first = 1, .second = 37, .last = 44}},
                      EscapeCase{u"\x1B[mText", 2, kUntouched},
                      EscapeCase{u"\x1B[0;30;40;1m", 0, {.first = 0, .second = 30, .last = 0xEE}},  // no "m" in eight
                      EscapeCase{u"\x1B[1;37", 0, {.first = 1, .second = 0xEE, .last = 0xEE}},      // ends early
                      EscapeCase{u"[1;37;44m", 0, kUntouched}, EscapeCase{u"\x1B(1m", 0, kUntouched}));

TEST(StringToNumberTest, ReadsEachBase) {
  EXPECT_EQ(StringToNumber(u"1234x5", 10), 1234);
  EXPECT_EQ(StringToNumber(u"-12", 10), 0);
  EXPECT_EQ(StringToNumber(u"1fAz", 16), 0x1FA);
  EXPECT_EQ(StringToNumber(u"-305", 32), -305);
  EXPECT_EQ(StringToNumber(u"77", 8), 0);
}

TEST(FormatTwoDigitsTest, PadsOneDigit) {
  CHAR16 buffer[10];
  EXPECT_EQ(std::u16string(FormatTwoDigits(7, buffer)), u"07");
  EXPECT_EQ(std::u16string(FormatTwoDigits(42, buffer)), u"42");
}

}  // namespace
