/*
 * Drives a combo box with typed keys and clicks and checks its label, whether its popup is open,
 * and which option indices it reports. A test creates the combo with MakeCombo, gives it options
 * and a starting index through Bind, and then sends input. Notifications pass through Record into
 * the shared notes list, from which Committed extracts the activated indices. Opening, closing and
 * highlighting are read from the combo and its popup directly, so a popup that closes without a
 * choice can be told from one that commits.
 */
#include "gui/widgets/combo_box.h"

#include "gui/containers/page_container.h"
#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/item_button.h"
#include "gui/widgets/controls/text_label.h"
#include "gui/widgets/list_box.h"
#include "platform/uefi/simple_text_in.h"
#include "tests/host/gui/widgets/input_fixture.h"

namespace {

// A combo box on a page area: two owned layers above it, as on a page.
class ComboBoxTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    page = Make<CWidget>(root, 0, 0, 1024, 768);
    area = Make<CWidget>(page->GetLayer(), 100, 100, 600, 600);
  }
  // The area is 600 high, so y decides where the popup finds room: 40 leaves most of the area
  // below the combo, 540 leaves only 30 pixels.
  CComboBox* MakeCombo(int32_t y) {
    auto* combo = Make<CComboBox>(area->GetLayer(), 50, y, 260, 30);
    combo->SetCallbackContext(kTestItem);
    combo->SetCallback(Record);
    StyleList list;
    list.Add32(512, 24).Add32(513, 24).Add32(1012, 0xFF1CECFE).Add32(StylePropertyId::kTextColor, 0xFFFFFFFF);
    combo->ApplyProperties(list.Head());
    return combo;
  }
  // The strings must move into the fixture's member before OptionList runs, because the option
  // records hold pointers into them and the combo reads them after this function returns.
  void Bind(CComboBox& combo, std::vector<std::u16string> options, int16_t index) {
    texts = std::move(options);
    combo.SetBindingKind(BindingKind::kOptionList);
    combo.SetBinding(OptionList(texts));
    combo.SetValueType(WidgetValueType::kOneOf);
    // The size 2 is the width of the int16_t that OptionIndex packs.
    combo.SetValue(OptionIndex(index), 2);
    Focus(combo);
    combo.SetState(WidgetState::kNormal);
  }
  static std::vector<std::u16string> Numbered(int count) {
    std::vector<std::u16string> options;
    // The letter follows the index, so index 3 reads "Choice d" and a label shows at once which
    // option is selected.
    for (int i = 0; i < count; ++i) options.push_back(u"Choice " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    return options;
  }
  std::vector<int32_t> Committed() const {
    std::vector<int32_t> indices;
    for (const Notification& note : *notes) {
      // A commit that carries no index is kept as -1, so it fails a comparison instead of passing
      // unnoticed.
      if (note.code == WidgetNotifyCode::kActivated) indices.push_back(note.argument.value_or(-1));
    }
    return indices;
  }
  static std::u16string Label(const CComboBox& combo) {
    // A string cannot be built from a null pointer, so a label without text counts as empty.
    return combo.Label()->Text() != nullptr ? combo.Label()->Text() : u"";
  }

  CWidget* page = nullptr;
  CWidget* area = nullptr;
  std::vector<std::u16string> texts;
};

TEST_F(ComboBoxTest, TwentyFiveOptionsOpenAsTenRowsBelowAndCloseUnchangedOnEscape) {
  CComboBox* combo = MakeCombo(40);
  Bind(*combo, Numbered(25), 3);
  EXPECT_EQ(Label(*combo), u"Choice d");
  Type(u"\r");
  ASSERT_TRUE(combo->IsOpen());
  EXPECT_EQ(PageIdleFlag, 0);
  CListBox* popup = combo->Popup();
  EXPECT_TRUE(popup->GetLayer()->GetVisible());
  EXPECT_EQ(popup->VisibleRows(), 10);
  EXPECT_GT(popup->GetLayer()->GetY(), 0);  // room below: it opens below
  EXPECT_EQ(popup->Highlight(), 3);
  // The highlight is moved off option 3 first, so that Escape has something to discard.
  Key(SCAN_DOWN);
  Key(SCAN_DOWN);
  Frame();
  Snapshot("combo-open", 140, 130, 300, 360);
  Key(SCAN_ESC);
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_FALSE(popup->GetLayer()->GetVisible());
  EXPECT_EQ(PageIdleFlag, 1);
  EXPECT_TRUE(Committed().empty());
  EXPECT_EQ(Label(*combo), u"Choice d");
  combo->SetValue(OptionIndex(40), 2);  // no such option: nothing changes on screen
  EXPECT_EQ(Label(*combo), u"Choice d");
}

TEST_F(ComboBoxTest, ASelectedHiddenOptionOpensOnTheRowsThatExist) {
  CComboBox* combo = MakeCombo(40);
  // Index 2 is the marked option, which gets no row. The popup must therefore highlight row 0 or
  // 1, and Enter must commit one of those rather than 2.
  Bind(*combo, {u"Off", u"On", u"[:N 05 R    ]Alarm!"}, 2);
  Type(u"\r");
  ASSERT_TRUE(combo->IsOpen());
  EXPECT_EQ(combo->Popup()->RowCount(), 2);
  EXPECT_LT(combo->Popup()->Highlight(), 2);
  Type(u"\r");
  ASSERT_EQ(Committed().size(), 1U);
  EXPECT_LT(Committed()[0], 2);
}

TEST_F(ComboBoxTest, NearTheBottomThePopupOpensAbove) {
  CComboBox* combo = MakeCombo(540);
  Bind(*combo, Numbered(25), 0);
  Type(u"\r");
  CLayer* popup = combo->Popup()->GetLayer();
  // The popup's Y is relative to the combo, so a negative value means above it. The next check
  // uses screen coordinates to prove that the popup's bottom edge does not cover the combo.
  EXPECT_LT(popup->GetY(), 0);
  EXPECT_LE(popup->GetScreenY() + popup->GetHeight(), combo->GetLayer()->GetScreenY());
  Frame();
  Snapshot("combo-above", 140, 280, 300, 400);
}

TEST_F(ComboBoxTest, PlusAndMinusCommitWithoutOpeningAndWrap) {
  CComboBox* combo = MakeCombo(40);
  // Index 24 is the last of 25, so plus has to wrap to 0.
  Bind(*combo, Numbered(25), 24);
  Type(u"+");
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(Committed(), (std::vector<int32_t>{0}));
  // The recorder stores no value, so the test sets index 0 itself, as an owner would after the
  // commit. Minus then starts from 0 and wraps to 24.
  combo->SetValue(OptionIndex(0), 2);
  Type(u"-");
  EXPECT_EQ(Committed(), (std::vector<int32_t>{0, 24}));
}

TEST_F(ComboBoxTest, EnterOnTheOpenPopupCommitsAndLeftClosesWithoutOne) {
  CComboBox* combo = MakeCombo(40);
  Bind(*combo, Numbered(5), 1);
  // The first Enter opens the popup on row 1, Down moves to row 2, and the second Enter commits 2.
  Type(u"\r");
  Key(SCAN_DOWN);
  Type(u"\r");
  EXPECT_FALSE(combo->IsOpen());
  EXPECT_EQ(Committed(), (std::vector<int32_t>{2}));
  Type(u"\r");
  Key(SCAN_LEFT);
  EXPECT_FALSE(combo->IsOpen());
  // The count covers the whole test, so 1 means that closing with Left added no commit.
  EXPECT_EQ(Committed().size(), 1U);
}

TEST_F(ComboBoxTest, TheButtonOpensAndARowReleaseCommitsBeforeClosing) {
  CComboBox* combo = MakeCombo(40);
  Bind(*combo, Numbered(5), 0);
  Frame();
  const CLayer* button = combo->Button()->GetLayer();
  Click(button->GetScreenX() + 5, button->GetScreenY() + 5);
  ASSERT_TRUE(combo->IsOpen());
  Frame();
  // Rows are laid out with the open popup, so the position is read only after it has opened and a
  // pass has run.
  const CLayer* row = combo->Popup()->Row(3)->GetLayer();
  Click(row->GetScreenX() + 20, row->GetScreenY() + row->GetHeight() / 2);
  EXPECT_EQ(Committed(), (std::vector<int32_t>{3}));
  EXPECT_FALSE(combo->IsOpen());
}

TEST_F(ComboBoxTest, AShortMarkupHeaderShowsAsPlainTextAndMarkupColoursTheLabel) {
  CComboBox* combo = MakeCombo(40);
  // The first text is too short for a full header and stays as it is. In the second, the length 04
  // keeps "Boot" out of "Boot disk", and the two colours become the text and fill colours.
  Bind(*combo, {u"[:C FF", u"[:C 04 FFFF0000 FF000000 Boot disk"}, 0);
  EXPECT_EQ(Label(*combo), u"[:C FF");
  combo->SetValue(OptionIndex(1), 2);
  EXPECT_EQ(Label(*combo), u"Boot");
  EXPECT_EQ(combo->text_colors[0], 0xFFFF0000U);
  EXPECT_EQ(combo->fill_colors[0], 0xFF000000U);
}

TEST_F(ComboBoxTest, AStatusTagMakesAReadOnlyDisplayAndANormalTagUndoesIt) {
  CComboBox* combo = MakeCombo(40);
  // The tag sits on the third option, yet it governs the whole combo: although index 0 is bound,
  // the label shows "Alarm", which is "Alarm!" cut to the length 05.
  Bind(*combo, {u"Off", u"On", u"[:S 05 R    ]Alarm!"}, 0);
  EXPECT_TRUE(combo->InStatusMode());
  EXPECT_EQ(Label(*combo), u"Alarm");
  EXPECT_EQ(combo->Label()->GetLayer()->GetForegroundColor(), 0xFFFF0037U);
  EXPECT_FALSE(combo->Button()->GetLayer()->GetVisible());
  EXPECT_FALSE(combo->GetLayer()->draw_border);
  EXPECT_EQ(combo->Popup()->RowCount(), 2);
  Bind(*combo, {u"Off", u"On", u"[:N 05 R    ]Alarm!"}, 1);
  EXPECT_FALSE(combo->InStatusMode());
  EXPECT_EQ(Label(*combo), u"On");
  // The label returns to the text colour that MakeCombo applied, so the status colour must not
  // overwrite the style.
  EXPECT_EQ(combo->Label()->GetLayer()->GetForegroundColor(), 0xFFFFFFFFU);
  EXPECT_TRUE(combo->Button()->GetLayer()->GetVisible());
  EXPECT_TRUE(combo->GetLayer()->draw_border);
}

// The after_note hook is a bare function pointer and cannot capture, so the layer to remove is
// passed through this variable.
CLayer* doomed = nullptr;
// Runs inside the notification, while the widget that sent it is still on the call stack.
void RemoveOnCommit(const Notification& note) {
  if (note.code == WidgetNotifyCode::kActivated && doomed->GetParent() != nullptr) {
    doomed->GetParent()->RemoveChild(doomed);
  }
}

TEST_F(ComboBoxTest, ACallbackThatDeletesItsComboBoxLeavesNothingBehind) {
  // The two key sequences reach a commit by different paths: Enter twice goes through the open
  // popup, plus commits with the popup closed.
  for (const char16_t* keys : {u"\r\r", u"+"}) {
    CComboBox* combo = MakeCombo(40);
    Bind(*combo, Numbered(4), 1);
    doomed = combo->GetLayer();
    after_note = RemoveOnCommit;
    Type(keys);
    // The content layer is the last child again only when no layer of the combo or its popup
    // remains in the area. The keys that follow must then find no receiver.
    EXPECT_EQ(area->GetLayer()->GetLastChild(), area->GetContentLayer());
    Type(u"\r+");
  }
}

}  // namespace
