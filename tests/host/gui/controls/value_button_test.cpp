/*
 * Checks the value button, which tells its callback about two separate things: a press of the
 * button and a click on its right end. Record keeps the arguments of activations alone in presses,
 * which SetUp clears before it builds a 100 by 30 button with a context and a callback. The
 * remaining tests cover the marker, the look when selected or focused, and the text made from a
 * typed value.
 */
#include "gui/widgets/controls/value_button.h"

#include "boot/post_keys.h"
#include "gui/text/text_element.h"
#include "platform/uefi/simple_text_in.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x3000});
std::vector<WidgetCallbackArgument> presses;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  if (code == WidgetNotifyCode::kActivated) presses.push_back(argument);
}

PoolPtr<uint8_t> Word(uint16_t value) {
  // The low byte goes first: 1234 is 0x04D2 and is stored as D2 04.
  PoolPtr<uint8_t> buffer = AllocateZeroed<uint8_t>(2);
  buffer.Get()[0] = static_cast<uint8_t>(value);
  buffer.Get()[1] = static_cast<uint8_t>(value >> 8);
  return buffer;
}

class ValueButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    presses.clear();
    button = Make<CValueButton>(root, 100, 100, 100, 30);
    button->SetCallbackContext(kItem);
    button->SetCallback(Record);
  }
  CValueButton* button = nullptr;
};

TEST_F(ValueButtonTest, ClicksReachTheRightEndAndPressesTheRest) {
  // Clicks and activations split the button between them. A click counts at x = 80 but not at 77,
  // while an activation counts at 20 but not at 90. Of these four calls two get through, one of
  // each kind.
  button->OnClick(80, 15, 1, button->GetLayer());
  button->OnClick(77, 15, 1, button->GetLayer());
  button->OnPointerActivate(20, 15, 1, button->GetLayer());
  button->OnPointerActivate(90, 15, 1, button->GetLayer());  // the right end does not press
  ASSERT_EQ(presses.size(), 2U);
  EXPECT_EQ(presses[0], kValueButtonEndClicked);
  EXPECT_EQ(presses[1], kValueButtonPressed);
  button->Activate();
  EXPECT_EQ(presses.back(), kValueButtonPressed);
}

TEST_F(ValueButtonTest, KeysPressOrClearAndEnterWaitsForActivation) {
  // With the action code None the button goes by the scan code in the application's last key
  // record, so the test writes it there before each call.
  KeyEventRecord& key = GetApplication().last_key;
  key.KeyData.Key.ScanCode = SCAN_F4;
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::None)));
  key.KeyData.Key.ScanCode = SCAN_DELETE;
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::None)));
  // Cleared so that the Delete from the step before cannot be read again.
  key.KeyData.Key.ScanCode = 0;
  // Select is handled but adds no press, so the count stays at two. The press itself comes through
  // Activate.
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  ASSERT_EQ(presses.size(), 2U);
  EXPECT_EQ(presses[0], kValueButtonPressed);
  EXPECT_EQ(presses[1], kValueButtonEndClicked);
}

TEST_F(ValueButtonTest, ADisabledButtonIgnoresThePointer) {
  button->SetState(WidgetState::kDisabled);
  button->OnPointerHover(50, 15, 0, button->GetLayer());
  EXPECT_EQ(button->hovered, 0);
  // Set by hand because the hover above was ignored. A leave must be ignored too, so the flag has
  // to survive it.
  button->hovered = 1;
  button->OnPointerLeave(50, 15, 0, button->GetLayer());
  EXPECT_EQ(button->hovered, 1);
  button->OnClick(80, 15, 1, button->GetLayer());
  button->OnPointerActivate(20, 15, 1, button->GetLayer());
  EXPECT_TRUE(presses.empty());
}

TEST_F(ValueButtonTest, NotificationsNeedACallbackARealContextAndTheFocus) {
  button->GetLayer()->focusable = false;
  button->OnPointerActivate(20, 15, 1, button->GetLayer());
  // Restored so that the missing descriptor is the only thing left that can silence the second
  // press.
  button->GetLayer()->focusable = true;
  button->SetCallbackContext(NoDescriptor());
  button->OnPointerActivate(20, 15, 1, button->GetLayer());
  EXPECT_TRUE(presses.empty());
}

TEST_F(ValueButtonTest, TheMarkerLightsOnItsHotSpot) {
  StyleList list;
  list.Add(604, {0x20, 0}).Add(605, {0x21, 0});
  button->ApplyProperties(list.Head());
  // The marker's width of 10 matches the hot spot's span in x, from 85 to 95.
  EXPECT_EQ(button->Marker()->GetWidth(), 10);
  button->OnPointerHover(20, 15, 0, button->GetLayer());
  // A hover anywhere on the button shows the marker's image, but only the spot near the right end
  // makes it hot.
  EXPECT_FALSE(button->Hot());
  EXPECT_TRUE(button->Marker()->GetImageVisible());
  button->OnPointerHover(90, 15, 0, button->GetLayer());  // 85 < x <= 95, 10 < y <= 25
  EXPECT_TRUE(button->Hot());
  button->OnPointerLeave(0, 0, 0, button->GetLayer());
  EXPECT_FALSE(button->Hot());
  EXPECT_FALSE(button->Marker()->GetImageVisible());
}

TEST_F(ValueButtonTest, ASelectedButtonWearsTheFocusedLookFaintly) {
  StyleList list;
  list.Add32(StylePropertyId::kFocusedBackgroundColor, 0xFF1CECFE)
      .Add32(StylePropertyId::kBackgroundColor, 0xFF2B2C2D)
      .Add32(StylePropertyId::kFocusedTextColor, 0xFFFFFFFF);
  button->ApplyProperties(list.Head());
  button->GetLayer()->selected = true;
  button->OnSelectedChanged();
  // The focused ground keeps its colour but drops its alpha from 0xFF to 0x14, so 0xFF1CECFE
  // becomes 0x141CECFE. The text takes the focused colour at full strength.
  EXPECT_EQ(button->GetLayer()->GetBackgroundColor(), 0x141CECFEU);
  EXPECT_EQ(button->Frame()->GetAlpha(), 100);
  EXPECT_EQ(button->Text()->GetLayer()->GetForegroundColor(), 0xFFFFFFFFU);
  // The layer is still selected here, so this shows that the focus outranks the selection and
  // brings back full alpha.
  button->focused = 1;
  button->UpdateStateColors();
  EXPECT_EQ(button->GetLayer()->GetBackgroundColor(), 0xFF1CECFEU);
  EXPECT_EQ(button->Frame()->GetAlpha(), 255);
  button->focused = 0;
  button->GetLayer()->selected = false;
  button->OnSelectedChanged();
  EXPECT_EQ(button->GetLayer()->GetBackgroundColor(), 0xFF2B2C2DU);
}

TEST_F(ValueButtonTest, TheTextIsTheFormattedValueAndAValueWithoutTextLeavesItEmpty) {
  StyleList list;
  list.Add(349, {1})
      .Add32(StylePropertyId::kTextColor, 0xFFFFFFFF)
      .Add32(StylePropertyId::kBackgroundColor, 0xFF2B2C2D);
  button->ApplyProperties(list.Head());
  button->SetValueType(WidgetValueType::kUnsigned16);
  button->SetValue(Word(1234), 2);
  EXPECT_EQ(std::u16string(button->DisplayText()), u"1234");
  EXPECT_EQ(button->Text()->Text(), button->DisplayText());
  EXPECT_EQ(button->GetLayer()->GetWidth(), button->Text()->GetLayer()->GetWidth());  // sized to the text
  button->SetState(WidgetState::kNormal);
  EXPECT_EQ(button->Text()->GetLayer()->GetForegroundColor(), 0xFFFFFFFFU);
  Frame();
  Snapshot("value-button", 90, 90, 140, 50);
  // A value that formats to no text: the element must not keep the old one.
  button->SetValueType(WidgetValueType::kDate);  // two bytes hold no date
  button->SetValue(Word(1), 2);
  EXPECT_EQ(button->Text()->Length(), 0);
  // Makes the element draw again after its text has gone, so a leftover pointer to the old text
  // would be used here.
  button->Text()->GetLayer()->Invalidate();
  Frame();
}

// The callback is not told which button called it, so the test leaves the layer here before
// activating.
CLayer* doomed = nullptr;
void RemoveTheButton(ItemDescriptor*, WidgetNotifyCode, WidgetCallbackArgument) {
  // The button is destroyed while its own Activate is still running, so the code after the
  // callback must not touch the button's members.
  doomed->GetParent()->RemoveChild(doomed);
}

TEST_F(ValueButtonTest, ACallbackThatDeletesItsButtonLeavesNothingBehind) {
  button->SetCallback(RemoveTheButton);
  doomed = button->GetLayer();
  button->Activate();
  // The button was the root's only child. Its pointer in the fixture is dead from here on.
  EXPECT_EQ(root->GetFirstChild(), nullptr);
}

}  // namespace
