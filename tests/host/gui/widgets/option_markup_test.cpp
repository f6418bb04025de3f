#include "gui/widgets/option_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct MarkupCase {
  std::u16string text;
  bool marked;
  std::u16string shown;
  uint32_t text_color;
  uint32_t background;
};

TEST(OptionMarkupTest, ColourMarkupIsReadOnlyFromTheCharactersPresent) {
  const MarkupCase cases[] = {
      {u"[:C 05 FFFF0000 FF000000 ABCDEFG", true, u"ABCDE", 0xFFFF0000, 0xFF000000},
      {u"[:C FF", false, u"", 0, 0},                                   // shorter than the header
      {u"[:C FF FFFFFFFF 00000000 abc", true, u"abc", 0xFFFFFFFF, 0},  // n cut to what is there
      {u"[:C 00 FFFFFFFF 00000000 abc", true, u"", 0xFFFFFFFF, 0},
      {u"[:C 05 ffff0000 FF00aa00 ABCDE", true, u"ABCDE", 0, 0xFF000000},  // lower case reads as 0
      {u"[:X 05 FFFF0000 FF000000 ABCDE", false, u"", 0, 0},
      {u"[:C 05 FFFF0000 FF000000 ", true, u"", 0xFFFF0000, 0xFF000000},
  };
  for (const MarkupCase& c : cases) {
    const auto markup = ParseColourMarkup(c.text);
    ASSERT_EQ(markup.has_value(), c.marked) << std::string(c.text.begin(), c.text.end());
    if (!markup) continue;
    EXPECT_EQ(std::u16string(markup->text), c.shown);
    EXPECT_EQ(markup->text_color, c.text_color);
    EXPECT_EQ(markup->background_color, c.background);
  }
}

TEST(OptionMarkupTest, StatusTagsHideAndNameTheirKindColourAndText) {
  EXPECT_FALSE(IsHiddenOptionTag(u"[:S 05 R    "));  // twelve characters never match
  EXPECT_TRUE(IsHiddenOptionTag(u"[:S 05 R    ]"));
  const auto status = ParseStatusTag(u"[:S 05 R    ]Alarm!");
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->kind, StatusTagKind::kStatus);
  EXPECT_EQ(std::u16string(status->text), u"Alarm");
  EXPECT_EQ(status->color, kStatusRed);
  const auto normal = ParseStatusTag(u"[:N FF B    ]Ok");
  ASSERT_TRUE(normal.has_value());
  EXPECT_EQ(normal->kind, StatusTagKind::kNormal);
  EXPECT_EQ(std::u16string(normal->text), u"Ok");
  EXPECT_EQ(normal->color, kStatusWhite);
  const std::u16string long_text = u"[:S FF x    ]" + std::u16string(200, u'a');
  EXPECT_EQ(ParseStatusTag(long_text)->text.size(), kStatusTextLimit);
  EXPECT_FALSE(ParseStatusTag(u"Plain option text").has_value());
}

TEST(OptionMarkupTest, ATextWithoutEndMarkIsReadNoFurtherThanTheBound) {
  std::u16string text(kOptionTextBound + 10, u'x');
  EXPECT_EQ(OptionTextView(text.c_str()).size(), kOptionTextBound);
  EXPECT_TRUE(OptionTextView(nullptr).empty());
}

}  // namespace
