// Strings, colours, wrapping, frames and rectangles in the screen buffer.
#include "textui/text_draw.h"

#include <string>

#include "engine/memory.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/screen.h"

namespace {

using TextDrawTest = TextScreenTest;

UINT8 AttributeAt(UINT32 column, UINT32 row) { return Screen.Current->Attributes[row * ScreenColumns + column]; }
CHAR16 CharacterAt(UINT32 column, UINT32 row) { return Screen.Current->Characters[row * ScreenColumns + column]; }

struct ColorCase {
  const char16_t* text;
  UINT8 attribute;
  UINT8 expected;  // of the cell of "x"
};

class ColorSequenceTest : public TextScreenTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorSequenceTest, RebuildsTheAttributeFromTheCallsOwn) {
  DrawStringAt(0, 0, GetParam().text, GetParam().attribute);
  EXPECT_EQ(CharacterAt(0, 0), u'x');
  EXPECT_EQ(AttributeAt(0, 0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ColorSequenceTest,
                         ::testing::Values(ColorCase{u"\x1b[1;37;44mx", 0x07, 0x1F},
                                           // A single field is the background code: black, and the
                                           // foreground of the call stays.
                                           ColorCase{u"\x1b[37mx", 0x17, 0x07},
                                           ColorCase{u"\x1b[0;31;40mx", 0x1F, 0x04},
                                           ColorCase{u"\x1b[mx", 0x2E, 0x2E}));

TEST_F(TextDrawTest, GlyphsTakeTheirCellsAndMarkersNone) {
  const CHAR16 text[] = {u'a', 0xFFF1, kIdeograph, 0xFFF0, u'b', u'\0'};
  DrawStringAt(10, 1, text, 0x1E);
  EXPECT_EQ(CharacterAt(10, 1), u'a');
  EXPECT_EQ(CharacterAt(11, 1), kIdeograph);
  EXPECT_EQ(CharacterAt(13, 1), u'b');
  EXPECT_EQ(AttributeAt(13, 1), 0x1E);
  EXPECT_EQ(AttributeAt(14, 1), 0x07);  // four cells, no more
  EXPECT_EQ(TextCellWidth(text), 4u);
  EXPECT_EQ(CharsFittingWidth(text, 2), 2u);  // the ideograph does not fit in one cell more
}

TEST_F(TextDrawTest, AMalformedSequenceIsPassedOverAndTheRowsEndIsTheBuffersEnd) {
  DrawStringAt(0, 0, u"\x1b[99x", 0x07);
  EXPECT_EQ(BufferRow(0), u"99x");
  // Past the last row nothing is drawn; a long text stops at the last cell.
  DrawStringAt(0, ScreenRows, u"gone", 0x07);
  const std::u16string tooLong(500, u'y');
  DrawStringAt(ScreenColumns - 3, ScreenRows - 1, tooLong.c_str(), 0x70);
  EXPECT_EQ(BufferRow(ScreenRows - 1), std::u16string(ScreenColumns - 3, u' ') + u"yyy");
}

TEST_F(TextDrawTest, AlignedTextStartsWhereItsAlignmentSays) {
  DrawStringAligned(10, 20, 0, TextAlignment::Centre, u"abc", 0x07);
  DrawStringAligned(10, 20, 1, TextAlignment::Right, u"abc", 0x07);
  DrawStringAligned(10, 20, 2, TextAlignment::Left, u"abc", 0x07);
  DrawStringAligned(10, 14, 3, TextAlignment::Centre, u"abcdefgh", 0x07);
  EXPECT_EQ(BufferRow(0), std::u16string(13, u' ') + u"abc");
  EXPECT_EQ(BufferRow(1), std::u16string(17, u' ') + u"abc");
  EXPECT_EQ(BufferRow(2), std::u16string(10, u' ') + u"abc");
  EXPECT_EQ(BufferRow(3), std::u16string(10, u' ') + u"abcd");
}

struct WrapCase {
  const char16_t* text;
  UINTN width;
  const char16_t* wrapped;
  UINTN lines;
};

class WrapTest : public TextScreenTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, BreaksAtTheLastBlankThatFitsElseHard) {
  UINTN lines = 0;
  CHAR16* wrapped = WrapTextToWidth(GetParam().text, GetParam().width, &lines);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(std::u16string(wrapped), GetParam().wrapped);
  EXPECT_EQ(lines, GetParam().lines);
  IgnoreStatus(FreePoolAndClear(&wrapped));
}

INSTANTIATE_TEST_SUITE_P(Texts, WrapTest,
                         ::testing::Values(WrapCase{u"aaa bbb ccc", 7, u"aaa\nbbb ccc\n", 2},
                                           WrapCase{u"abcdefghijkl", 5, u"abcde\nfghij\nkl\n", 3},
                                           WrapCase{u"one\r\ntwo\rthree\n\nfour", 20, u"one\ntwo\nthree\n\nfour\n", 5},
                                           // The colour carries into lines that bring none of their own.
                                           WrapCase{u"\x1b[1;37;44mred line\n\x1b[0;37;40mplain", 5,
                                                    u"\x1b[1;37;44mred\n\x1b[1;37;44mline\n\x1b[0;37;40mplain\n", 3}));

TEST_F(TextDrawTest, ManyBreaksWithCarriedColoursFitTheResult) {
  std::u16string text = u"\x1b[1;37;44m";
  for (int i = 0; i < 400; ++i) text += u"x\n";
  UINTN lines = 0;
  CHAR16* wrapped = WrapTextToWidth(text.c_str(), 10, &lines);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(lines, 400u);
  EXPECT_EQ(std::u16string(wrapped).size(), 400u * 12u);  // the colour, "x" and LF on every line
  IgnoreStatus(FreePoolAndClear(&wrapped));
  fake.FailAllocation(2);  // the result
  EXPECT_EQ(WrapTextToWidth(u"xx", 1, &lines), nullptr);
}

TEST_F(TextDrawTest, WrappedTextIsDrawnOneLineARowUpToTheLimit) {
  DrawWrappedText(2, 5, 8, 2, u"aaa bbb ccc ddd eee", 0x07);
  EXPECT_EQ(BufferRow(5), u"  aaa bbb");
  EXPECT_EQ(BufferRow(6), u"  ccc ddd");
  EXPECT_EQ(BufferRow(7), u"");
  DrawWrappedText(0, 0, 7, 2, nullptr, 0x07);
}

struct StripCase {
  const char16_t* text;
  const char16_t* stripped;
};

class StripTest : public TextScreenTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(StripTest, DropsEverySequenceAndStopsAtTheEnd) {
  CHAR16* stripped = StripColorEscapes(GetParam().text);
  ASSERT_NE(stripped, nullptr);
  EXPECT_EQ(std::u16string(stripped), GetParam().stripped);
  IgnoreStatus(FreePoolAndClear(&stripped));
}

INSTANTIATE_TEST_SUITE_P(Texts, StripTest,
                         ::testing::Values(StripCase{u"a\x1b[1;37;44mb", u"ab"}, StripCase{u"\x1b[1m\x1b[2mc", u"c"},
                                           StripCase{u"d\\x1b[31me", u"de"}, StripCase{u"f\x1b[1;3", u"f"},
                                           StripCase{u"plain", u"plain"}));

TEST_F(TextDrawTest, TheLastSequenceOfALineIsCarried) {
  CHAR16 carry[kColorCarryChars];
  std::fill(std::begin(carry), std::end(carry), u'?');
  CopyLastColorEscape(u"a\x1b[1mb\x1b[0;37;44mc", carry);
  EXPECT_EQ(std::u16string(carry), u"\x1b[0;37;44m");
  EXPECT_EQ(carry[kColorCarryChars - 1], u'\0');
  CopyLastColorEscape(u"no colour", carry);
  EXPECT_EQ(std::u16string(carry), u"\x1b[0;37;44m");
  EXPECT_EQ(StripColorEscapes(nullptr), nullptr);
}

TEST_F(TextDrawTest, FramesWindowsAndRectanglesStayOnTheScreen) {
  DrawWindow(2, 2, 6, 4, 0x1F, true, true);
  EXPECT_EQ(BufferRow(2), u"  ┌────┐");
  EXPECT_EQ(BufferRow(3), u"  │    │");
  EXPECT_EQ(BufferRow(5), u"  └────┘");
  EXPECT_EQ(AttributeAt(2, 2), 0x1F);
  EXPECT_EQ(AttributeAt(8, 3), 0x00);  // the shadow, two columns right and one row down
  DrawBoxFrame(0, 10, 2, 3);
  EXPECT_EQ(BufferRow(10), u"┌┐");
  EXPECT_EQ(BufferRow(11), u"││");
  EXPECT_EQ(BufferRow(12), u"└┘");
  // The last row and column are never filled; outside the screen nothing is.
  FillRectangle(90, 28, 50, 50, 0x70);
  EXPECT_EQ(AttributeAt(98, 29), 0x70);
  EXPECT_EQ(AttributeAt(99, 29), 0x07);
  EXPECT_EQ(AttributeAt(98, 30), 0x07);
  FillRectangle(ScreenColumns, 0, 5, 5, 0x70);
  FillRectangle(0, ScreenRows, 5, 5, 0x70);
}

TEST_F(TextDrawTest, WeekdaysCountFromSunday) {
  const struct {
    UINT16 year;
    UINT8 month;
    UINT8 day;
    UINT8 weekday;
  } cases[] = {{2019, 1, 1, 2}, {2000, 2, 29, 2}, {2024, 3, 1, 5}, {2026, 12, 27, 0}};
  for (const auto& c : cases) {
    EFI_TIME time{};
    time.Year = c.year;
    time.Month = c.month;
    time.Day = c.day;
    EXPECT_EQ(ComputeDayOfWeek(time), c.weekday) << c.year << "-" << int{c.month} << "-" << int{c.day};
  }
}

}  // namespace
