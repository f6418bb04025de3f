/*
 * Checks a stand-alone list box: which options become rows, how keys and clicks move the highlight
 * and commit, and how the box sizes itself and scrolls. Bind supplies the options and the current
 * index and focuses the list, after which Key, Type and Click act on it. Committed reduces the
 * recorded notifications to the activated indices. The current index and the highlight are
 * separate, and several tests depend on the difference.
 */
#include "gui/widgets/list_box.h"

#include "boot/post_keys.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/text_label.h"
#include "platform/uefi/simple_text_in.h"
#include "tests/host/gui/widgets/input_fixture.h"

namespace {

class ListBoxTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    list = Make<CListBox>(root, 100, 100, 300, 200);
    list->SetCallbackContext(kTestItem);
    list->SetCallback(Record);
  }
  void Bind(std::vector<std::u16string> options, int16_t index = 0) {
    // Must come first: the binding points into these strings, so they have to live in the fixture.
    texts = std::move(options);
    list->SetBindingKind(BindingKind::kOptionList);
    list->SetBinding(OptionList(texts));
    list->SetValueType(WidgetValueType::kOneOf);
    list->SetValue(OptionIndex(index), 2);
    Focus(*list);
    list->SetState(WidgetState::kNormal);
  }
  std::vector<int32_t> Committed() const {
    std::vector<int32_t> indices;
    for (const Notification& note : *notes) {
      if (note.code == WidgetNotifyCode::kActivated) indices.push_back(note.argument.value_or(-1));
    }
    return indices;
  }
  static std::vector<std::u16string> Numbered(int count) {
    std::vector<std::u16string> options;
    // Past 26 options the characters run on beyond Z. The texts stay distinct and non-empty, which
    // is enough for the test with 256 of them.
    for (int i = 0; i < count; ++i) options.push_back(u"Option " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    return options;
  }

  CListBox* list = nullptr;
  std::vector<std::u16string> texts;
};

TEST_F(ListBoxTest, AHiddenThirdOptionLeavesTwoRowsThatTheKeysKeepTo) {
  Bind({u"Enabled", u"Disabled", u"[:S 05 R    ]Alarm"});
  EXPECT_EQ(list->RowCount(), 2);
  Key(SCAN_PAGE_DOWN);
  Key(SCAN_PAGE_UP);
  EXPECT_EQ(list->Highlight(), 0);
  Key(SCAN_DOWN);
  Key(SCAN_DOWN);
  EXPECT_EQ(list->Highlight(), 1);
  // The highlight is on row 1, the last visible one, so plus wraps to 0 instead of reaching the
  // hidden index 2. The highlight follows, and Enter then commits 0 again.
  Type(u"+");
  EXPECT_EQ(Committed(), (std::vector<int32_t>{0}));
  EXPECT_TRUE(list->GetLayer()->focusable);  // plus leaves a stand-alone list as it was
  Type(u"\r");
  EXPECT_EQ(Committed(), (std::vector<int32_t>{0, 0}));
}

TEST_F(ListBoxTest, ASelectedHiddenOptionIsNoRow) {
  Bind({u"Enabled", u"Disabled", u"[:S 05 R    ]Alarm"}, 2);
  // The bound value stays 2 although no row stands for it; only the highlight falls back to row 0,
  // and that is what Enter commits.
  EXPECT_EQ(list->CurrentIndex(), 2);
  EXPECT_EQ(list->Highlight(), 0);
  Type(u"\r");
  EXPECT_EQ(Committed(), (std::vector<int32_t>{0}));
}

TEST_F(ListBoxTest, MarkedOptionsShowTheirTextInTheirColours) {
  // The length 05 keeps "ABCDE" of the seven letters, and the two colours that follow are the text
  // and background colours.
  Bind({u"[:C 05 FFFF0000 FF000000 ABCDEFG", u"[:C FF", u"[:C 00 FFFFFFFF FF00FF00 hidden"});
  EXPECT_EQ(std::u16string(list->Row(0)->ShownText()), u"ABCDE");
  EXPECT_EQ(list->Row(0)->text_colors[0], 0xFFFF0000U);
  EXPECT_EQ(list->Row(0)->background_colors[0], 0xFF000000U);
  EXPECT_EQ(std::u16string(list->Row(1)->ShownText()), u"[:C FF");  // too short to be markup
  EXPECT_EQ(list->Row(2)->ShownText(), nullptr);                    // a length of 00 shows nothing new
}

TEST_F(ListBoxTest, TwentyFiveOptionsShowTenRowsAndScrollToTheHighlight) {
  Bind(Numbered(25));
  EXPECT_EQ(list->VisibleRows(), 10);
  int32_t ten_rows = 0;
  for (int i = 0; i < 10; ++i) ten_rows += list->Row(i)->Text()->GetLayer()->GetHeight();
  // Guards the next check, which rows without any height could otherwise satisfy. The box's height
  // comes from its ten rows plus the frame, not from the 200 given in SetUp.
  EXPECT_GT(ten_rows, 0);
  EXPECT_EQ(list->GetLayer()->GetHeight(), ten_rows + kListFrameHeight);
  Key(SCAN_END);
  Frame(200);  // the scroll animation runs its 100 ms
  EXPECT_EQ(list->Highlight(), 24);
  const CLayer* last = list->Row(24)->Text()->GetLayer();
  const CLayer* view = list->GetContentLayer();
  // Compares bottom edges in screen coordinates, so the scroll offset is included: the last row
  // must be wholly in view.
  EXPECT_LE(last->GetScreenY() + last->GetHeight(), view->GetScreenY() + view->GetHeight());
  Key(SCAN_PAGE_UP);
  Frame(200);
  EXPECT_LT(list->Highlight(), 24);
  Key(SCAN_HOME);
  Frame(200);
  EXPECT_EQ(list->Highlight(), 0);
  EXPECT_GE(list->Row(0)->Text()->GetLayer()->GetScreenY(), view->GetScreenY());
  Frame();
  Snapshot("list-box", 90, 90, 320, list->GetLayer()->GetHeight() + 20);
}

// A vertical margin insets the content layer, which clips the rows: the
// box grows by it, and the last row is not cut off.
TEST_F(ListBoxTest, AMarginDoesNotCutOffTheLastRow) {
  StyleList style;
  style.Add32(StylePropertyId::kMarginY, 7);
  list->ApplyProperties(style.Head());
  Bind(Numbered(5));
  Frame();
  const CLayer* last = list->Row(4)->Text()->GetLayer();
  const CLayer* view = list->GetContentLayer();
  EXPECT_LE(last->GetScreenY() + last->GetHeight(), view->GetScreenY() + view->GetHeight());
}

// A file list may hold more entries than a byte counts.
TEST_F(ListBoxTest, TwoHundredAndFiftySixOptionsAreAllRows) {
  Bind(Numbered(256));
  // Held in a single byte, this count would wrap to 0.
  EXPECT_EQ(list->RowCount(), 256);
  EXPECT_EQ(list->VisibleRows(), 10);
  Key(SCAN_END);
  Frame(200);
  EXPECT_EQ(list->Highlight(), 255);
  Type(u"\r");
  EXPECT_EQ(Committed(), (std::vector<int32_t>{255}));
}

TEST_F(ListBoxTest, AShorterBindingLeavesNoStaleRows) {
  Bind(Numbered(6));
  Bind(Numbered(2));
  int children = 0;
  // Counts the layers themselves, because a leftover row layer could still be drawn even when the
  // row count is right.
  for (CLayer* child = list->List()->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) ++children;
  EXPECT_EQ(children, 2);
  Key(SCAN_END);
  Type(u"\r");
  EXPECT_EQ(Committed(), (std::vector<int32_t>{1}));
}

TEST_F(ListBoxTest, EscapeReportsDismissalAndARowClickCommits) {
  // Starts at 2, and Down moves the highlight to 3. The single commit of 1 at the end shows that
  // Escape discarded the 3 and that the list still takes clicks afterwards.
  Bind(Numbered(4), 2);
  Key(SCAN_DOWN);
  Key(SCAN_ESC);
  ASSERT_FALSE(notes->empty());
  EXPECT_EQ(notes->back().code, WidgetNotifyCode::kDismissed);
  Frame();
  const CLayer* row = list->Row(1)->GetLayer();
  Click(row->GetScreenX() + 20, row->GetScreenY() + row->GetHeight() / 2);
  EXPECT_EQ(Committed(), (std::vector<int32_t>{1}));
}

TEST_F(ListBoxTest, InAModalPopupACommitEndsTheLoopInsteadOfCalling) {
  Bind(Numbered(4));
  // With the flag set, a commit stores the highlighted index in the global and marks it done, and
  // the callback is not activated. Down from row 0 gives the result 1.
  ModalPopup.active = 1;
  Key(SCAN_DOWN);
  Type(u"\r");
  EXPECT_TRUE(Committed().empty());
  EXPECT_EQ(ModalPopup.done, 1);
  EXPECT_EQ(ModalPopup.result, 1);
}

// Hands the layer to the hook, which cannot capture it.
CLayer* doomed = nullptr;
void RemoveOnCommit(const Notification& note) {
  if (note.code == WidgetNotifyCode::kActivated && doomed->GetParent() != nullptr) {
    doomed->GetParent()->RemoveChild(doomed);
  }
}

TEST_F(ListBoxTest, ACallbackThatDeletesItsListLeavesNothingBehind) {
  // Removes the list from SetUp, since the check for an empty root below would otherwise fail on
  // it.
  root->RemoveChild(list->GetLayer());
  // Enter, plus and minus each commit by their own key, so each must survive the list being
  // removed during its callback.
  for (const char16_t* keys : {u"\r", u"+", u"-"}) {
    list = Make<CListBox>(root, 100, 100, 300, 200);
    list->SetCallbackContext(kTestItem);
    list->SetCallback(Record);
    Bind(Numbered(3));
    doomed = list->GetLayer();
    after_note = RemoveOnCommit;
    Type(keys);
    EXPECT_EQ(root->GetFirstChild(), nullptr);
  }
}

}  // namespace
