#include "gui/text/text_element.h"

#include <string>

#include "gfx/canvas.h"
#include "gui/compositor.h"
#include "gui/layer.h"
#include "gui/text/hint_bubble.h"
#include "gui/text/text_escape.h"
#include "gui/text/text_measure.h"
#include "gui/text/typeface_table.h"
#include "tests/host/gui/text_fixture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

struct EscapeCase {
  std::u16string text;
  size_t length;  // 0: not an escape
  std::optional<uint32_t> color;
};

TEST(TextEscape, OneBoundedRuleForEveryEscape) {
  const EscapeCase cases[] = {
      {u"\x1b[1;31;40mX", 10, 0xFFFF0037},
      {u"\x1b[31mX", 5, std::nullopt},         // one number keeps the colour
      {u"\x1b[0;31mX", 7, std::nullopt},       // no second separator after the colour
      {u"\\x1b[1;45;0mX", 12, 0xFFFFFFFF},     // the written-out introducer
      {u"\x1b[1;99;0mX", 9, 0xFF000000},       // outside the table: black
      {u"\x1b[12345678mX", 11, std::nullopt},  // eight parameter characters
      {u"\x1b[123456789mX", 0, std::nullopt},  // nine: not an escape
      {u"\x1b[1;31;40", 0, std::nullopt},      // unclosed
      {u"\x1b", 0, std::nullopt},
  };
  for (const EscapeCase& c : cases) {
    const auto escape = MatchTextEscape(c.text);
    if (c.length == 0) {
      EXPECT_FALSE(escape.has_value()) << std::string(c.text.begin(), c.text.end());
      continue;
    }
    ASSERT_TRUE(escape.has_value()) << std::string(c.text.begin(), c.text.end());
    EXPECT_EQ(escape->length, c.length);
    EXPECT_EQ(escape->color, c.color);
  }
}

using TextEscapeStrip = FirmwareTest;

TEST_F(TextEscapeStrip, KeepsUnclosedAndSplitsAdjacent) {
  size_t length = 0;
  const std::u16string_view text = u"a\x1b[1;31;40m\x1b[0;32;0mb\x1b[123456789mc";
  PoolPtr<CHAR16> plain = StripTextEscapes(text, length);
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::u16string_view(plain.Get(), length), u"ab\x1b[123456789mc");
}

class TextElementTest : public TextTest {
 protected:
  gfx::Paint PaintOf(float size) {
    gfx::Paint paint;
    paint.typeface = face_.get();
    paint.text_size = size;
    return paint;
  }

  CTextElement* Make(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto* element = new CTextElement(root);
    element->Release();
    CLayer* layer = element->GetLayer();
    layer->SetX(x);
    layer->SetY(y);
    layer->SetWidth(w);
    layer->SetHeight(h);
    layer->SetForegroundColor(kWhite);
    return element;
  }

  // Rows of the screen area that hold anything but black.
  std::pair<int32_t, int32_t> InkRows(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t row = y; row < y + h; ++row) {
      for (int32_t col = x; col < x + w; ++col) {
        if (ScreenPixel(col, row) == kBlack) continue;
        if (first < 0) first = row;
        last = row;
        break;
      }
    }
    return {first - y, last - y};
  }
};

TEST_F(TextElementTest, LineBreaksFollowWordsBlanksAndLineFeeds) {
  const gfx::Paint paint = PaintOf(18);
  const int32_t first_word = MeasureTextWidth(u"Hello ", paint);
  // The first word and its blank fit; the second word does not.
  EXPECT_EQ(BreakLineAtWord(u"Hello world", paint, static_cast<float>(first_word + 5)), 6U);
  // A single word wider than the box is cut before the character that overflows.
  const int32_t three = MeasureTextWidth(u"Hel", paint);
  EXPECT_EQ(BreakLineAtWord(u"Hello", paint, static_cast<float>(three)), 3U);
  // A line feed ends the line and stays on it; overflow at a blank keeps the blanks.
  EXPECT_EQ(BreakLineAtWord(u"ab\ncd", paint, 500), 3U);
  EXPECT_EQ(BreakLineAtWord(u"Hello   world", paint, static_cast<float>(MeasureTextWidth(u"Hello", paint))), 8U);
  // Cutting at characters includes the one that reaches the width.
  EXPECT_EQ(CountCharsToWidth(u"Hello", paint, static_cast<float>(three)), 3U);
}

TEST_F(TextElementTest, AutoSizeFitsTheTextWithMarginsAndOneLineHeight) {
  CTextElement* element = Make(0, 0, 10, 10);
  element->margin_x = 4;
  element->margin_y = 2;
  element->GetLayer()->auto_size = true;
  element->SetText(u"Setup");
  const int32_t width = MeasureTextWidth(u"Setup", PaintOf(18));
  EXPECT_EQ(element->GetLayer()->GetWidth(), width + 8);
  EXPECT_EQ(element->GetLayer()->GetHeight(), 18 + 4 + 4 + 4);
}

TEST_F(TextElementTest, EmptyTextOnEmptyElementRequestsNothing) {
  CTextElement* element = Make(0, 0, 100, 30);
  Pass();
  ASSERT_FALSE(element->GetLayer()->IsDirty());
  element->SetText(u"");
  element->SetText(nullptr);
  EXPECT_FALSE(element->GetLayer()->IsDirty());
  element->SetText(u"x");
  EXPECT_TRUE(element->GetLayer()->IsDirty());
}

TEST_F(TextElementTest, VerticalAlignmentCentresOrLowersTheLine) {
  CTextElement* centred = Make(0, 0, 200, 100);
  centred->SetText(u"Boot");
  CTextElement* lowered = Make(200, 0, 200, 100);
  lowered->vertical_alignment = TextAlign::kEnd;
  lowered->SetText(u"Boot");
  Pass();
  const auto [top, bottom] = InkRows(0, 0, 200, 100);
  ASSERT_GE(top, 0);
  EXPECT_NEAR(top, 100 - 1 - bottom, 8) << "centred text leaves the same room above and below";
  const auto [low_top, low_bottom] = InkRows(200, 0, 200, 100);
  EXPECT_GT(low_top, top + 20);
  EXPECT_GT(low_bottom, 90);
}

TEST_F(TextElementTest, EscapesColourTheFollowingCharacters) {
  CTextElement* element = Make(0, 0, 300, 40);
  element->font_size = 24;
  element->SetText(u"II\x1b[1;31;40mII\x1b[31mII");
  Pass();
  DumpScreen("text_escape");
  bool white = false;
  bool red = false;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 300; ++x) {
      const uint32_t p = ScreenPixel(x, y);
      white = white || p == kWhite;
      red = red || p == 0xFFFF0037;
    }
  }
  EXPECT_TRUE(white);
  EXPECT_TRUE(red);
}

TEST_F(TextElementTest, MoreLinesThanTheTablesHoldAreDrawnNotRecorded) {
  CTextElement* element = Make(0, 0, 200, 760);
  element->font_size = 6;
  element->line_spacing_addend = 0;
  element->vertical_alignment = TextAlign::kStart;
  std::u16string text;
  for (int i = 0; i < 120; ++i) text += u"line\n";
  element->SetText(text.c_str());
  Pass();
  EXPECT_EQ(element->Layout().last_line, kRecordedLines - 1);
  EXPECT_NE(InkRows(0, 700, 200, 50).first, -1) << "lines past the fiftieth are still drawn";
}

TEST_F(TextElementTest, LinesOfALoweredBoxAreKept) {
  auto store = gfx::Bitmap::Allocate(200, 200);
  gfx::Canvas canvas(*store);
  gfx::Paint paint = PaintOf(14);
  TextLayoutState state;
  state.spacing_addend = 4;
  state.box = {0, 120, 200, 200};
  const std::u16string text = u"one\ntwo\nthree";
  SetLayoutText(state, text.c_str(), text.size(), &paint);
  DrawTextLayout(state, canvas, paint);
  EXPECT_EQ(state.last_line, 2);
  EXPECT_EQ(state.line_starts[2], 8U);
  EXPECT_EQ(state.line_ends[0], 3U) << "a line's end leaves out its line feed";
}

TEST_F(TextElementTest, AnEmptyTableDrawsInTheEmbeddedFont) {
  TypefaceTable = {};
  ASSERT_NE(EmbeddedTypeface(), nullptr);
  EXPECT_EQ(SelectTypeface(nullptr), EmbeddedTypeface());
  CTextElement* element = Make(0, 0, 200, 40);
  element->SetText(u"Приоритет 起動");
  Pass();
  EXPECT_NE(InkRows(0, 0, 200, 40).first, -1);
}

TEST_F(TextElementTest, CaretOfAnEmptyTextStandsOnTheFirstBaseline) {
  CTextElement* element = Make(10, 10, 100, 40);
  element->caret_shown = 1;
  element->GetLayer()->Invalidate();
  Pass();
  const auto [top, bottom] = InkRows(10, 10, 100, 40);
  const auto metrics = face_->Metrics(18);
  ASSERT_TRUE(metrics.has_value());
  // A hairline from the baseline up: whole rows between the two ends.
  EXPECT_NEAR(bottom, -metrics->ascent, 1.0);
  EXPECT_NEAR(bottom - top + 1, kCaretHeight, 1.0);
}

TEST_F(TextElementTest, HintBubbleKeepsItsOwnCopyAndWrapsTheText) {
  auto* bubble = new CHintBubble(root);
  bubble->Release();
  std::u16string text = u"Press F10 to save";
  bubble->SetText(text.c_str());
  text.assign(text.size(), u'#');
  EXPECT_EQ(std::u16string_view(bubble->Text()->Text()), u"Press F10 to save");
  CLayer* layer = bubble->GetLayer();
  EXPECT_EQ(layer->GetWidth(), bubble->Text()->GetLayer()->GetWidth() + 6);
  EXPECT_EQ(layer->GetHeight(), bubble->Text()->GetLayer()->GetHeight() + 6);
  EXPECT_FALSE(layer->GetVisible());
}

}  // namespace
