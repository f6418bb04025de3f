/*
 * Exercises text labels and list rows: how a label sizes itself to its text, what it reports on
 * clicks, and how colours and focus follow its state. MakeLabel wires a label to Record, applies
 * the style and then sets the value type, after which a test gives it a value. Record appends each
 * notification to the shared list calls, which SetUp empties so that counts start from zero in
 * every test.
 */
#include "gui/widgets/controls/text_label.h"

#include "boot/post_keys.h"
#include "gui/focus_manager.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/widget_action.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

// This address points at no real descriptor, so nothing may dereference it. Record ignores the
// argument.
ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x7000});
std::vector<std::pair<WidgetNotifyCode, WidgetCallbackArgument>> calls;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  calls.emplace_back(code, argument);
}

PoolPtr<uint8_t> Chars(std::u16string_view text) {
  // The extra zeroed unit is the terminator. The byte counts given to SetValue include it: "Boot"
  // is (4 + 1) * 2 = 10 bytes, and an empty text is 2.
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>((text.size() + 1) * sizeof(CHAR16));
  std::memcpy(value.Get(), text.data(), text.size() * sizeof(CHAR16));
  return value;
}

class TextLabelTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    calls.clear();
  }
  CTextLabel* MakeLabel(const StyleList& list) {
    auto* label = Make<CTextLabel>(root, 50, 50, 300, 10);
    label->SetCallbackContext(kItem);
    label->SetCallback(Record);
    label->ApplyProperties(list.Head());
    label->SetValueType(WidgetValueType::kString);
    return label;
  }
};

TEST_F(TextLabelTest, AnAutoHeightLabelIsAtLeastItsMinimumHigh) {
  StyleList list;
  // Property 402 holds the minimum height as two bytes, low byte first, so {28, 0} is 28.
  list.Add(StylePropertyId::kAutoHeight, {1}).Add(402, {28, 0}).Add32(StylePropertyId::kFontSize, 12);
  CTextLabel* label = MakeLabel(list);
  label->SetValue(Chars(u"Boot"), 10);
  // This guards the test itself: the minimum only shows if the text alone is lower than 28.
  ASSERT_LT(label->Text()->GetLayer()->GetHeight(), 28);
  EXPECT_EQ(label->GetLayer()->GetHeight(), 28);
  StyleList big;
  big.Add(StylePropertyId::kAutoHeight, {1}).Add(402, {28, 0}).Add32(StylePropertyId::kFontSize, 40);
  label->ApplyProperties(big.Head());
  label->SetValue(Chars(u"Boot"), 10);
  const int32_t height = label->Text()->GetLayer()->GetHeight();
  ASSERT_GT(height, 28);
  // Once the text is higher than the minimum, the label takes the text's height plus the same
  // offset above and below it.
  EXPECT_EQ(label->GetLayer()->GetHeight(), height + 2 * label->content_offset_y);
}

TEST_F(TextLabelTest, AnEmptyTextShrinksTheLabelAndLeavesTheElementNothingOld) {
  StyleList list;
  list.Add(StylePropertyId::kAutoHeight, {1})
      .Add(StylePropertyId::kAutoWidth, {1})
      .Add32(StylePropertyId::kTextColor, 0xFFFFFFFF);
  CTextLabel* label = MakeLabel(list);
  label->SetValue(Chars(u"Main"), 10);
  EXPECT_GT(label->GetLayer()->GetHeight(), 0);
  label->SetState(WidgetState::kNormal);
  Frame();
  Snapshot("text-label", 40, 40, 120, 40);
  label->SetValue(Chars(u""), 2);
  EXPECT_EQ(label->GetLayer()->GetHeight(), 0);
  EXPECT_EQ(label->GetLayer()->GetWidth(), 0);
  EXPECT_EQ(label->Text()->Length(), 0);
  label->SetValueType(WidgetValueType::kDate);  // no date in two bytes: no text at all
  label->SetValue(Chars(u"x"), 2);
  EXPECT_EQ(label->Text()->Length(), 0);
  // Forces the element to draw with no text, which would touch the old characters if it still
  // pointed at them.
  label->Text()->GetLayer()->Invalidate();
  Frame();
}

TEST_F(TextLabelTest, AClickReportsWhateverTheContextUnlessDisabled) {
  StyleList list;
  CTextLabel* label = MakeLabel(list);
  // The label reports a click even with no descriptor as its context. The value button, by
  // contrast, stays silent in that case.
  label->SetCallbackContext(NoDescriptor());
  label->OnClick(5, 5, 1, label->GetLayer());
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].first, WidgetNotifyCode::kTextLabelClicked);
  label->SetState(WidgetState::kDisabled);
  label->OnClick(5, 5, 1, label->GetLayer());
  label->OnPointerHover(5, 5, 0, label->GetLayer());
  EXPECT_EQ(label->hovered, 0);
  // The count is still the one from the first click, so the disabled label reported neither the
  // click nor the hover.
  EXPECT_EQ(calls.size(), 1U);
}

TEST_F(TextLabelTest, StateColoursAndAZeroGroundOnlyInTheNormalLook) {
  StyleList list;
  list.Add32(StylePropertyId::kHoveredTextColor, 0xFF1CECFE).Add32(StylePropertyId::kFocusedBackgroundColor, 0);
  CTextLabel* label = MakeLabel(list);
  // A colour set directly on the layer makes it visible whether the state update below writes the
  // ground or leaves it.
  label->GetLayer()->SetBackgroundColor(0xFF2B2C2D);
  label->focused = 1;
  label->UpdateStateColors();
  EXPECT_EQ(label->GetLayer()->GetBackgroundColor(), 0xFF2B2C2DU);  // a zero focused ground leaves it
  label->focused = 0;
  label->OnPointerHover(5, 5, 0, label->GetLayer());
  EXPECT_EQ(label->Text()->GetLayer()->GetForegroundColor(), 0xFF1CECFEU);
  label->OnPointerLeave(5, 5, 0, label->GetLayer());
  EXPECT_EQ(label->GetLayer()->GetBackgroundColor(), 0U);  // the normal ground, zero as given
}

TEST_F(TextLabelTest, ItemRowsAnswerEnterLetTabPassAndTakeTheFocusAsWidgets) {
  auto* row = new CListItem(root, 400, ListItemKind::kItemRow);
  row->Release();
  row->SetCallbackContext(kItem);
  row->SetCallback(Record);
  auto* action = new CNotifyAction(row);
  row->SetClickAction(action, 0);
  // The creation reference may go only now that the row has been given the action.
  action->Release();
  // An unhandled result leaves the key to others, so that it can move on to the next field. Select
  // is handled and reports once, and the click reports once more, which makes the two calls below.
  EXPECT_FALSE(row->OnKey(static_cast<uint32_t>(ControlActionCode::NextField)));
  EXPECT_TRUE(row->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  row->OnClick(5, 5, 1, row->GetLayer());
  EXPECT_EQ(calls.size(), 2U);
  row->OnFocusIn();
  EXPECT_EQ(LastFocusedLayer, row->GetLayer());
  row->OnFocusOut();

  auto* plain = new CListItem(root, 400, ListItemKind::kRow);
  plain->Release();
  plain->OnFocusIn();
  EXPECT_EQ(plain->focused, 1);
  EXPECT_NE(LastFocusedLayer, plain->GetLayer());
  // This global outlives the test, and the row's layer it names goes away with the tree, so it is
  // cleared here.
  LastFocusedLayer = nullptr;
}

}  // namespace
