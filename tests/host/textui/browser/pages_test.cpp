// Pages, frames and links of the text-mode browser over a main form set
// like the board's: what the screen shows at both sizes, following links
// and coming back, and the main frame's window and focus.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/textui/browser/browser_fixture.h"
#include "textui/browser/frames.h"
#include "textui/screen.h"

namespace {

using namespace ifr;

constexpr EFI_GUID kMainFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_FORM_ID kMainForm = 10001;
constexpr EFI_FORM_ID kAdvancedForm = 0x2714;

enum : EFI_STRING_ID {
  kFormSetTitle = 1,
  kMainTitle,
  kAdvancedLink,
  kAdvancedTitle,
  kIntro,
  kIntroValue,
  kHiddenItem,
  kGreyItem,
  kLinkHelp,
  kFirstItem = 0x40,  // items kFirstItem + i
};

std::u16string ItemName(UINT32 i) { return u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i)); }

// Page 1 with a text line and a link to page 2; page 2 with `items`
// actions, a hidden one after the first and a greyed-out one after the
// second.
IfrBuilder BoardForms(UINT32 items) {
  IfrBuilder ifr;
  ifr.FormSet(kMainFormSet, kFormSetTitle).ClassGuid(3, 1).ClassGuid(4, 0);
  ifr.Form(kMainForm, kMainTitle)
      .Text(kIntro, 0, kIntroValue)
      .Ref({.prompt = kAdvancedLink, .help = kLinkHelp, .questionId = 1}, kAdvancedForm)
      .End();
  ifr.Form(kAdvancedForm, kAdvancedTitle);
  for (UINT32 i = 0; i < items; ++i) {
    ifr.Action(
        {.prompt = static_cast<EFI_STRING_ID>(kFirstItem + i), .questionId = static_cast<EFI_QUESTION_ID>(100 + i)});
    if (i == 0) ifr.SuppressIf(True()).Action({.prompt = kHiddenItem, .questionId = 90}).End();
    if (i == 1) ifr.GrayOutIf(True()).Action({.prompt = kGreyItem, .questionId = 91}).End();
  }
  ifr.End().End();
  return ifr;
}

class PagesTest : public BrowserTest {
 protected:
  void StartBoard(UINT32 items, UINT32 columns, UINT32 rows) {
    static constexpr UINT32 kMaxItems = 40;
    static std::u16string names[kMaxItems];
    for (UINT32 i = 0; i < kMaxItems; ++i) names[i] = ItemName(i);
    Start(BoardForms(items),
          {{kFormSetTitle, u"Board"},     {kMainTitle, u"Main"},        {kAdvancedLink, u"Advanced Settings"},
           {kAdvancedTitle, u"Advanced"}, {kIntro, u"Firmware Build"},  {kIntroValue, u"1.02"},
           {kHiddenItem, u"Hidden item"}, {kGreyItem, u"Greyed item"},  {kLinkHelp, u"Opens the advanced page"},
           {kFirstItem + 0, names[0]},    {kFirstItem + 1, names[1]},   {kFirstItem + 2, names[2]},
           {kFirstItem + 3, names[3]},    {kFirstItem + 4, names[4]},   {kFirstItem + 5, names[5]},
           {kFirstItem + 6, names[6]},    {kFirstItem + 7, names[7]},   {kFirstItem + 8, names[8]},
           {kFirstItem + 9, names[9]},    {kFirstItem + 10, names[10]}, {kFirstItem + 11, names[11]},
           {kFirstItem + 12, names[12]},  {kFirstItem + 13, names[13]}, {kFirstItem + 14, names[14]},
           {kFirstItem + 15, names[15]},  {kFirstItem + 16, names[16]}, {kFirstItem + 17, names[17]},
           {kFirstItem + 18, names[18]},  {kFirstItem + 19, names[19]}, {kFirstItem + 20, names[20]},
           {kFirstItem + 21, names[21]},  {kFirstItem + 22, names[22]}, {kFirstItem + 23, names[23]},
           {kFirstItem + 24, names[24]},  {kFirstItem + 25, names[25]}, {kFirstItem + 26, names[26]},
           {kFirstItem + 27, names[27]},  {kFirstItem + 28, names[28]}, {kFirstItem + 29, names[29]}},
          columns, rows);
  }
  // The row of the main frame that shows a text, or -1.
  int RowOf(std::u16string_view text) const {
    for (UINT32 row = 3; row < ScreenRows; ++row) {
      if (Row(row).find(text) != std::u16string::npos) return static_cast<int>(row);
    }
    return -1;
  }
};

struct LayoutCase {
  UINT32 columns;
  UINT32 rows;
  UINT32 valueColumn;  // where the text line's value starts
};

class LayoutTest : public PagesTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, TheMainPageShowsItsTabAndControlsInTheMainFrame) {
  const LayoutCase& c = GetParam();
  StartBoard(3, c.columns, c.rows);
  // The tab row holds the main page's tab, the only top-level page.
  EXPECT_NE(Row(1).find(u" Main"), std::u16string::npos) << ScreenText();
  // The text line's prompt at the main frame's indent, its value at the
  // layout's value column; the link's marker in the indent.
  EXPECT_EQ(Row(3).substr(3, 14), u"Firmware Build") << ScreenText();
  EXPECT_EQ(Row(3).substr(3 + c.valueColumn, 4), u"1.02");
  EXPECT_EQ(Row(4).substr(1, 20), u"\u25BA Advanced Settings");
  // The link has the focus: white on grey.
  EXPECT_EQ(AttributeAt(3, 4), 0x7F);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, LayoutTest, ::testing::Values(LayoutCase{100, 31, 37}, LayoutCase{80, 24, 24}));

TEST_F(PagesTest, ALinkOpensItsPageAndEscapeComesBack) {
  StartBoard(3, 100, 31);
  Press({kEnter});
  EXPECT_EQ(CurrentPage(), 2u);
  EXPECT_NE(RowOf(u"Item A"), -1) << ScreenText();
  Press({kEscapeKey});
  EXPECT_EQ(CurrentPage(), 1u);
  EXPECT_NE(RowOf(u"Advanced Settings"), -1) << ScreenText();
}

TEST_F(PagesTest, HiddenControlsTakeNoRowsAndGreyedOnesNeverKeepTheFocus) {
  StartBoard(4, 100, 31);
  Press({kEnter});
  // Hidden: no row. Greyed: a row of its own, dark grey.
  EXPECT_EQ(RowOf(u"Hidden item"), -1);
  EXPECT_EQ(RowOf(u"Item B"), RowOf(u"Item A") + 1);
  const int grey = RowOf(u"Greyed item");
  ASSERT_EQ(grey, RowOf(u"Item B") + 1) << ScreenText();
  EXPECT_EQ(AttributeAt(3, grey) & 0x0F, 0x08);
  // Down from B passes the greyed item and lands on C.
  Press({kDown});
  EXPECT_EQ(AttributeAt(3, RowOf(u"Item B")), 0x7F) << ScreenText();
  Press({kDown});
  EXPECT_EQ(AttributeAt(3, RowOf(u"Item C")), 0x7F) << ScreenText();
}

TEST_F(PagesTest, ALongPageScrollsWithTheFocusAndShowsAScrollBar) {
  StartBoard(30, 80, 24);
  Press({kEnter});
  EXPECT_EQ(RowOf(u"Item Z"), -1);
  // The bar sits right of the main frame (column 52), arrows at both ends.
  EXPECT_EQ(Row(3)[52], u'\u25B2') << ScreenText();
  EXPECT_EQ(Row(21)[52], u'\u25BC');
  for (int i = 0; i < 29; ++i) Press({kDown});
  EXPECT_NE(RowOf(u"Item Z"), -1) << ScreenText();
  EXPECT_EQ(RowOf(u"Item A"), -1);
  // Home goes back to the top, End to the bottom again.
  Press({kHome});
  EXPECT_NE(RowOf(u"Item A"), -1) << ScreenText();
  Press({kEnd});
  EXPECT_NE(RowOf(u"Item Z"), -1) << ScreenText();
}

}  // namespace
