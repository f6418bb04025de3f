/*
 * Checks what a button reports to its callback and how it looks, mostly by calling its handlers
 * directly instead of sending pointer reports. The fixture makes one button of 160 x 32 whose
 * callback appends to a shared log, and the tests compare that log by order, code and argument.
 * Properties go in through Apply, which empties the log afterwards. Later tests set typed values
 * and check the text, the size and the place of the text, and one lets the callback remove the
 * button.
 */
#include "gui/widgets/controls/item_button.h"

#include "boot/post_keys.h"
#include "gui/text/text_element.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x5000});
// The reports in the order they came. Shared by all tests, so SetUp empties it before making the
// button.
std::vector<std::pair<WidgetNotifyCode, WidgetCallbackArgument>> calls;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  calls.emplace_back(code, argument);
}
using Calls = std::vector<std::pair<WidgetNotifyCode, WidgetCallbackArgument>>;

// Builds a two-byte value with the low byte first: 2025 is 0x07E9 and is stored as E9 07.
PoolPtr<uint8_t> Word(uint16_t value) {
  PoolPtr<uint8_t> buffer = AllocateZeroed<uint8_t>(2);
  buffer.Get()[0] = static_cast<uint8_t>(value);
  buffer.Get()[1] = static_cast<uint8_t>(value >> 8);
  return buffer;
}

class ItemButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    calls.clear();
    button = Make<CItemButton>(root, 100, 100, 160, 32);
    button->SetCallbackContext(kItem);
    button->SetCallback(Record);
  }
  // Clearing after the properties are applied leaves only the reports caused by the test's own
  // steps.
  void Apply(const StyleList& list) {
    button->ApplyProperties(list.Head());
    calls.clear();
  }
  CItemButton* button = nullptr;
};

TEST_F(ItemButtonTest, ClicksAndEnterReportActivation) {
  button->OnClick(5, 5, 1, button->GetLayer());
  // True means the key was used. Mouse and keyboard must give the same report, with an empty
  // argument.
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  EXPECT_EQ(calls, (Calls{{WidgetNotifyCode::kActivated, {}}, {WidgetNotifyCode::kActivated, {}}}));
}

TEST_F(ItemButtonTest, ActivateOnFocusRunsAtOnceAndClicksDoNothingMore) {
  StyleList list;
  list.Add(392, {1});
  Apply(list);
  // With property 392 set, gaining the focus is the activation, so the click that follows must not
  // add a second one.
  button->OnFocusIn();
  EXPECT_EQ(calls, (Calls{{WidgetNotifyCode::kActivated, {}}}));
  button->OnClick(5, 5, 1, button->GetLayer());
  EXPECT_EQ(calls.size(), 1U);
  button->OnFocusOut();
}

TEST_F(ItemButtonTest, FocusAndHoverReportInTheirOrder) {
  StyleList list;
  list.Add(401, {1});
  Apply(list);
  button->OnFocusIn();
  button->OnPointerHover(5, 5, 0, button->GetLayer());
  button->OnPointerLeave(5, 5, 0, button->GetLayer());
  button->OnFocusOut();
  // Four handler calls give five reports: kPointerLeft comes twice before kFocusLeft. The
  // arguments are compared too, so entering and leaving cannot be mixed up unnoticed.
  EXPECT_EQ(calls, (Calls{{WidgetNotifyCode::kFocusEntered, 1},
                          {WidgetNotifyCode::kPointerEntered, 0},
                          {WidgetNotifyCode::kPointerLeft, 1},
                          {WidgetNotifyCode::kPointerLeft, 1},
                          {WidgetNotifyCode::kFocusLeft, 0}}));
}

TEST_F(ItemButtonTest, ADisabledButtonIgnoresThePointerButShowsItsLook) {
  StyleList list;
  list.Add32(StylePropertyId::kDisabledBackgroundColor, 0xFF727271);
  Apply(list);
  // The state is set after the colour, so the button takes its disabled look from the property
  // just applied.
  button->SetState(WidgetState::kDisabled);
  EXPECT_EQ(button->GetLayer()->GetBackgroundColor(), 0xFF727271U);
  button->OnPointerHover(5, 5, 0, button->GetLayer());
  button->OnClick(5, 5, 1, button->GetLayer());
  // The hover is not even remembered, so no hovered look can appear later from it.
  EXPECT_EQ(button->hovered, 0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(ItemButtonTest, ASelectedButtonShowsTheFocusedGroundFaintly) {
  StyleList list;
  list.Add32(StylePropertyId::kFocusedBackgroundColor, 0xFF1CECFE)
      .Add32(StylePropertyId::kSelectedTextColor, 0xFFFFFFFF);
  Apply(list);
  // The flag is written straight to the layer, which tells nobody, so the handler is called by
  // hand to update the look.
  button->GetLayer()->selected = true;
  button->OnSelectedChanged();
  // The focused colour keeps its red, green and blue, while its alpha falls from 0xFF to 0x14,
  // which is 20 of 255 or about 8 percent.
  EXPECT_EQ(button->GetLayer()->GetBackgroundColor(), 0x141CECFEU);
  EXPECT_EQ(button->Text()->GetLayer()->GetForegroundColor(), 0xFFFFFFFFU);
}

TEST_F(ItemButtonTest, NotifyWhenUnfocusableStillReportsTheClick) {
  button->GetLayer()->focusable = false;
  // Without the focus a plain click is dropped. The same click reports once property 399 is set.
  button->OnClick(5, 5, 1, button->GetLayer());
  EXPECT_TRUE(calls.empty());
  StyleList list;
  list.Add(399, {1});
  Apply(list);
  button->OnClick(5, 5, 1, button->GetLayer());
  EXPECT_EQ(calls, (Calls{{WidgetNotifyCode::kActivated, {}}}));
}

TEST_F(ItemButtonTest, IconAboveWithoutIconsChangesOnlyTheText) {
  StyleList list;
  list.Add(352, {3}).Add32(StylePropertyId::kTextColor, 0xFFFFFFFF);
  Apply(list);
  button->SetValueType(WidgetValueType::kUnsigned16);
  button->SetValue(Word(42), 2);
  EXPECT_EQ(std::u16string(button->Text()->Text()), u"42");
  // The layout for an icon above the text must not resize the button when there is no icon to
  // place.
  EXPECT_EQ(button->GetLayer()->GetWidth(), 160);
  EXPECT_EQ(button->GetLayer()->GetHeight(), 32);
}

TEST_F(ItemButtonTest, AValueWithoutTextKeepsTheTextAndSize) {
  StyleList list;
  list.Add(349, {1})
      .Add32(StylePropertyId::kTextColor, 0xFFFFFFFF)
      .Add32(StylePropertyId::kBackgroundColor, 0xFF2B2C2D);
  Apply(list);
  button->SetValueType(WidgetValueType::kUnsigned16);
  button->SetValue(Word(2025), 2);
  const int32_t width = button->GetLayer()->GetWidth();
  // Property 349 fits the button to its text, so its width no longer is the 160 it was made with.
  EXPECT_EQ(width, button->Text()->GetLayer()->GetWidth());
  button->SetState(WidgetState::kNormal);
  Frame();
  Snapshot("item-button", 90, 90, 200, 52);
  button->SetValueType(WidgetValueType::kDate);  // two bytes hold no date
  button->SetValue(Word(1), 2);
  // A value that cannot be turned into text is passed over as a whole: the old text stays, and so
  // does the width that was fitted to it.
  EXPECT_EQ(std::u16string(button->Text()->Text()), u"2025");
  EXPECT_EQ(button->GetLayer()->GetWidth(), width);
  Frame();
}

// The layer the callback removes. The callback has no access to the fixture, so the test leaves
// the layer here first.
CLayer* doomed = nullptr;
void RemoveTheButton(ItemDescriptor*, WidgetNotifyCode, WidgetCallbackArgument) {
  doomed->GetParent()->RemoveChild(doomed);
}

TEST_F(ItemButtonTest, ACallbackThatDeletesItsButtonLeavesNothingBehind) {
  button->SetCallback(RemoveTheButton);
  doomed = button->GetLayer();
  // The button is removed while its own OnKey is still running, and the call must still come back
  // with true. The fixture's button pointer may not be used after this.
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  EXPECT_EQ(root->GetFirstChild(), nullptr);
}

}  // namespace

// A row's button with margins, as the form pages style their link and
// password prompts: the text stays in the middle of the button, not a
// margin below it.
TEST_F(ItemButtonTest, MarginsKeepTheTextInTheMiddleOfTheButton) {
  StyleList list;
  list.Add32(StylePropertyId::kMarginX, 8).Add32(StylePropertyId::kMarginY, 7);
  Apply(list);
  button->SetValueType(WidgetValueType::kUnsigned16);
  button->SetValue(Word(42), 2);
  Frame();
  const CLayer* own = button->GetLayer();
  const CLayer* text = button->Text()->GetLayer();
  // Both middles are taken in screen coordinates, since the text's own y counts from its parent.
  EXPECT_EQ(text->GetScreenY() + text->GetHeight() / 2, own->GetScreenY() + own->GetHeight() / 2);
  // The text must also end at least the horizontal margin of 8 before the button's right edge.
  EXPECT_LE(text->GetScreenX() + text->GetWidth(), own->GetScreenX() + own->GetWidth() - 8);
}
