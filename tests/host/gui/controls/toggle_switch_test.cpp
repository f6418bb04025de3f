/*
 * Drives a two-way switch with clicks, keys and hovers, and checks its labels, pictures, fill and
 * value bar. The left half stands for value 1 and the right for 0. The switch never commits a
 * choice itself: it sends the wanted value to the callback, and its own value changes through
 * SetValue. SetUp wires a 100 pixel wide switch to Record, which gathers every notification in
 * calls, and tests of the look apply a style before they read colours or draw.
 */
#include "gui/widgets/controls/toggle_switch.h"

#include "boot/post_keys.h"
#include "gui/text/text_element.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

// The address names no real descriptor and must not be dereferenced.
ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x4000});
std::vector<std::pair<WidgetNotifyCode, WidgetCallbackArgument>> calls;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  calls.emplace_back(code, argument);
}

PoolPtr<uint8_t> Byte(uint8_t value) {
  PoolPtr<uint8_t> buffer = AllocateZeroed<uint8_t>(1);
  buffer.Get()[0] = value;
  return buffer;
}

// Sixteen equal bytes fill a whole EFI_GUID, so a GUID set with memset to the same byte compares
// equal to it.
std::vector<uint8_t> Guid(uint8_t fill) { return std::vector<uint8_t>(16, fill); }

class ToggleSwitchTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    calls.clear();
    toggle = Make<CToggleSwitch>(root, 200, 200, 100, 40);
    toggle->SetCallbackContext(kItem);
    toggle->SetCallback(Record);
    // Without this the switch sends no requests, and the click and key tests would find nothing.
    toggle->GetLayer()->focusable = true;
  }
  // Hovering also reaches the callback, so only the activations are kept, in the order they
  // arrived.
  std::vector<WidgetCallbackArgument> Requests() {
    std::vector<WidgetCallbackArgument> out;
    for (const auto& [code, argument] : calls) {
      if (code == WidgetNotifyCode::kActivated) out.push_back(argument);
    }
    return out;
  }
  CToggleSwitch* toggle = nullptr;
};

TEST_F(ToggleSwitchTest, AClickOnTheOtherChoicesHalfAsksForIt) {
  struct Case {
    uint8_t value;
    int32_t x;
    WidgetCallbackArgument request;
  };
  // The middle of the 100 pixels, x = 50, belongs to neither request. With value 1 a click at 51
  // asks for 0 but one at 50 asks for nothing. With value 0 a click at 49 asks for 1 and one at 50
  // again for nothing. An empty request in the table means that no call is expected.
  for (const Case& c :
       {Case{1, 51, 0}, Case{1, 50, {}}, Case{1, 10, {}}, Case{0, 49, 1}, Case{0, 50, {}}, Case{0, 90, {}}}) {
    calls.clear();
    toggle->SetValue(Byte(c.value), 1);
    toggle->OnClick(c.x, 20, 1, toggle->GetLayer());
    const std::vector<WidgetCallbackArgument> requests = Requests();
    EXPECT_EQ(requests.size(), c.request ? 1U : 0U) << int{c.value} << " at " << c.x;
    if (c.request && !requests.empty()) EXPECT_EQ(requests[0], c.request);
    EXPECT_EQ(toggle->Value(), c.value);  // the owner commits, not the switch
  }
  calls.clear();
  EXPECT_TRUE(toggle->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  // The last case left the value at 0, so the key asks for the other one, 1.
  EXPECT_EQ(Requests(), std::vector<WidgetCallbackArgument>{1});
}

TEST_F(ToggleSwitchTest, ADisabledOrHiddenSwitchTakesNoPointer) {
  for (WidgetState state : {WidgetState::kDisabled, WidgetState::kHidden}) {
    toggle->SetState(state);
    toggle->OnClick(10, 20, 1, toggle->GetLayer());
    toggle->OnPointerHover(10, 20, 0, toggle->GetLayer());
    toggle->OnPointerLeave(10, 20, 0, toggle->GetLayer());
  }
  EXPECT_TRUE(calls.empty());
  // The loop ends in the hidden state, so this checks that hiding the switch also hides its
  // picture layer.
  EXPECT_FALSE(toggle->Picture()->GetVisible());
}

TEST_F(ToggleSwitchTest, HoverAndLeaveAreReported) {
  toggle->OnPointerHover(10, 20, 0, toggle->GetLayer());
  toggle->OnPointerHover(12, 20, 0, toggle->GetLayer());  // already hovered
  toggle->OnPointerLeave(10, 20, 0, toggle->GetLayer());
  ASSERT_EQ(calls.size(), 2U);
  // The argument tells the two apart as well: 0 on entering and 1 on leaving. The second hover
  // adds no call, hence the count of two.
  EXPECT_EQ(calls[0], std::make_pair(WidgetNotifyCode::kPointerEntered, WidgetCallbackArgument{0}));
  EXPECT_EQ(calls[1], std::make_pair(WidgetNotifyCode::kPointerLeft, WidgetCallbackArgument{1}));
}

TEST_F(ToggleSwitchTest, WithoutACallbackOrTheFocusNothingIsAsked) {
  toggle->GetLayer()->focusable = false;
  toggle->OnClick(10, 20, 1, toggle->GetLayer());
  toggle->GetLayer()->focusable = true;
  toggle->SetCallback(nullptr);
  // The key still counts as handled although there is nobody to tell.
  EXPECT_TRUE(toggle->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  EXPECT_TRUE(calls.empty());
}

TEST_F(ToggleSwitchTest, LabelModesNameTheTwoHalves) {
  StyleList none;
  // Property 398 chooses the labels: 0 hides them and leaves their text empty even once a value is
  // set, 2 names the halves PWM and DC, and a style without it gives On for the first half.
  none.Add(398, {0});
  toggle->ApplyProperties(none.Head());
  EXPECT_FALSE(toggle->FirstLabel()->GetLayer()->GetVisible());
  toggle->SetValue(Byte(1), 1);
  EXPECT_EQ(toggle->FirstLabel()->Length(), 0);

  auto* pwm = Make<CToggleSwitch>(root, 200, 300, 100, 40);
  StyleList two;
  two.Add(398, {2}).Add32(StylePropertyId::kTextColor, 0xFFFFFFFF);
  pwm->ApplyProperties(two.Head());
  EXPECT_EQ(std::u16string(pwm->FirstLabel()->Text()), u"PWM");
  EXPECT_EQ(std::u16string(pwm->SecondLabel()->Text()), u"DC");
  EXPECT_LT(pwm->FirstLabel()->GetLayer()->GetX(), pwm->SecondLabel()->GetLayer()->GetX());

  auto* on_off = Make<CToggleSwitch>(root, 200, 400, 100, 40);
  StyleList one;
  one.Add32(StylePropertyId::kTextColor, 0xFF1CECFE);
  on_off->ApplyProperties(one.Head());
  on_off->SetValue(Byte(0), 1);
  EXPECT_EQ(std::u16string(on_off->FirstLabel()->Text()), u"On");  // the properties came first
  EXPECT_EQ(on_off->FirstLabel()->GetLayer()->GetForegroundColor(), 0xFF1CECFEU);
  on_off->GetLayer()->SetBackgroundColor(0xFF2B2C2D);
  Frame();
  Snapshot("toggle-switch", 190, 290, 120, 160);
}

TEST_F(ToggleSwitchTest, PicturesFollowTheValueAndTheLook) {
  StyleList list;
  // 547 and 548 carry the focused GUIDs for the two values, and 557 and 558 the image numbers that
  // go with them, low byte first, so {57, 0} is 57.
  list.Add(502, Guid(2)).Add(547, Guid(0x47)).Add(548, Guid(0x48)).Add(557, {57, 0}).Add(558, {58, 0});
  toggle->ApplyProperties(list.Head());
  EFI_GUID file2{};
  std::memset(&file2, 2, sizeof(file2));
  EFI_GUID pack47{};
  std::memset(&pack47, 0x47, sizeof(pack47));
  for (uint8_t value : {0, 1}) {
    toggle->SetValue(Byte(value), 1);
    EXPECT_EQ(toggle->ChoosePicture(), (ImageChoice{file2, 0})) << int{value};  // only 502: both values
  }
  toggle->focused = 1;
  // The loop left the value at 1, which selects the pair 547 and 557.
  EXPECT_EQ(toggle->ChoosePicture(), (ImageChoice{pack47, 57}));
  toggle->hovered = 1;  // neither 509/510 nor both 553/554: the picture stays
  EXPECT_FALSE(toggle->ChoosePicture().has_value());
  toggle->focused = 0;  // hovered without both hover pictures: it stays too
  EXPECT_FALSE(toggle->ChoosePicture().has_value());
  toggle->hovered = 0;
  toggle->dimmed = 1;
  // The dimmed look finds no picture either, though 502 is set and served both values in the
  // normal look.
  EXPECT_FALSE(toggle->ChoosePicture().has_value());
}

// The switch once chose only its picture and label colour, so a style that
// fills the focused control left the switch looking unfocused.
TEST_F(ToggleSwitchTest, TheFocusedSwitchIsFilledAsTheStyleSays) {
  constexpr uint32_t kAccent = 0xFF1CECFE, kDark = 0xFF16181A;
  StyleList style;
  style.Add32(StylePropertyId::kDrawFill, 1).Add32(StylePropertyId::kNormalFillColor, 0x00000001);
  style.Add32(StylePropertyId::kFocusedFillColor, kAccent).Add32(StylePropertyId::kTextColor, 0xFFFFFFFF);
  style.Add32(StylePropertyId::kFocusedTextColor, kDark);
  toggle->ApplyProperties(style.Head());
  toggle->SetValue(Byte(1), 1);
  toggle->UpdateStateColors();
  Frame();
  // This point is inside the switch, which starts at x = 200, but left of the centred labels, so
  // it shows the ground and no letters. The colour is kept to compare with after the focus has
  // gone.
  const uint32_t ground = ScreenPixel(205, 220);
  EXPECT_NE(ground, kAccent);
  toggle->SetFocusable(true, nullptr);
  // The switch is made focusable and its registration updated before the focus is handed to it.
  // The second switch below goes through the same order.
  toggle->UpdateFocusRegistration();
  BroadcastSetFocus(GetApplication(), toggle->GetLayer());
  Frame();
  Snapshot("toggle-switch-focused", 190, 190, 120, 60);
  EXPECT_EQ(ScreenPixel(205, 220), kAccent) << "left of the labels";
  EXPECT_EQ(toggle->FirstLabel()->GetLayer()->GetForegroundColor(), kDark);
  auto* other = Make<CToggleSwitch>(root, 200, 300, 100, 40);
  other->SetFocusable(true, nullptr);
  other->UpdateFocusRegistration();
  BroadcastSetFocus(GetApplication(), other->GetLayer());
  Frame();
  EXPECT_EQ(ScreenPixel(205, 220), ground) << "the fill goes with the focus";
}

// Without pictures the switch once showed "On" and "Off" alike whatever
// its value: a bar in the labels' colour now underlines the chosen one.
TEST_F(ToggleSwitchTest, WithoutPicturesABarUnderTheChosenHalfShowsTheValue) {
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  StyleList style;
  style.Add32(StylePropertyId::kTextColor, kWhite);
  toggle->ApplyProperties(style.Head());
  // The labels are centred in their halves of the switch at 200..300.
  for (const uint8_t on : {1, 0}) {
    // Each half is 50 wide, so their centres are 200 + 25 = 225 and 250 + 25 = 275. Value 1 must
    // underline the first and value 0 the second.
    SCOPED_TRACE(on);
    toggle->SetValue(Byte(on), 1);
    Frame();
    const CLayer* mark = toggle->ValueMark();
    ASSERT_TRUE(mark->GetVisible());
    // The row is read from the mark and not fixed here, so the test does not depend on the height
    // of the label text.
    const int32_t bar_y = mark->GetScreenY();
    EXPECT_EQ(ScreenPixel(on != 0 ? 225 : 275, bar_y), kWhite);
    EXPECT_NE(ScreenPixel(on != 0 ? 275 : 225, bar_y), kWhite) << "the other label has none";
    EXPECT_GE(mark->GetScreenX(), 200);
    EXPECT_LE(mark->GetScreenX() + mark->GetWidth(), 300) << "inside the switch";
  }
  // The loop ends with value 0, so the picture shows the second half underlined.
  Snapshot("toggle-switch-off", 190, 190, 120, 60);
}

}  // namespace
