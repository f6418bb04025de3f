#include "boot/post_keys.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/image_state_button.h"
#include "gui/widgets/controls/image_switch.h"
#include "gui/widgets/controls/labeled_image_button.h"
#include "gui/widgets/controls/progress_bar.h"
#include "gui/widgets/controls/state_images.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x1000});

struct Call {
  WidgetNotifyCode code;
  WidgetCallbackArgument argument;
};
std::vector<Call> calls;
void Record(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  calls.push_back({code, argument});
}

class PictureControlsTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    calls.clear();
  }
  template <typename T>
  T* MakeReporting(int32_t x, int32_t y, int32_t w, int32_t h) {
    T* widget = Make<T>(root, x, y, w, h);
    widget->SetCallbackContext(kItem);
    widget->SetCallback(Record);
    widget->GetLayer()->focusable = true;
    return widget;
  }
};

constexpr EFI_GUID kFile = {0x11111111, 0x2222, 0x3333, {4, 4, 4, 4, 4, 4, 4, 4}};
constexpr EFI_GUID kPack = {0x55555555, 0x6666, 0x7777, {8, 8, 8, 8, 8, 8, 8, 8}};

std::vector<uint8_t> BytesOf(const EFI_GUID& guid) {
  const auto* p = reinterpret_cast<const uint8_t*>(&guid);
  return {p, p + sizeof(guid)};
}

TEST_F(PictureControlsTest, AStateShowsItsImageFileFirstThenItsPackImage) {
  auto* button = Make<CImageButton>(root, 0, 0, 40, 40);
  EXPECT_FALSE(StateImage(*button, StateSlot::kNormal).has_value());
  StyleList ids;
  ids.Add(StylePropertyId::kNormalImagePack, BytesOf(kPack)).Add(StylePropertyId::kNormalImageId, {0x34, 0x12});
  button->ApplyProperties(ids.Head());
  EXPECT_EQ(StateImage(*button, StateSlot::kNormal), (ImageChoice{kPack, 0x1234}));
  StyleList both;
  both.Add(StylePropertyId::kNormalImageFile, BytesOf(kFile)).Add(StylePropertyId::kNormalImageId, {7, 0});
  button->ApplyProperties(both.Head());
  EXPECT_EQ(StateImage(*button, StateSlot::kNormal), (ImageChoice{kFile, 0}));
  // A file named by fewer bytes than a GUID is read whole, padded.
  StyleList shorter;
  shorter.Add(StylePropertyId::kNormalImageFile, {0xAA, 0xBB});
  button->ApplyProperties(shorter.Head());
  EXPECT_EQ(StateImage(*button, StateSlot::kNormal), (ImageChoice{{0xBBAA, 0, 0, {}}, 0}));
}

TEST_F(PictureControlsTest, WithoutAHoverPictureHoveringChangesNothingVisible) {
  auto* button = Make<CImageButton>(root, 100, 100, 40, 40);
  StyleList none;
  button->ApplyProperties(none.Head());
  EXPECT_EQ(button->HoverPicture()->GetAlpha(), 0);
  Frame();
  Report(110, 110);
  EXPECT_EQ(button->hovered, 1);
  EXPECT_EQ(ScreenPixel(110, 110), 0xFF000000U);
  Report(300, 300);
  EXPECT_EQ(button->hovered, 0);
  Report(110, 110);  // handled again after the leave
  EXPECT_EQ(button->hovered, 1);
  button->SetState(WidgetState::kDisabled);
  Report(300, 300);
  EXPECT_EQ(button->hovered, 1);  // a disabled button takes no leave either
}

TEST_F(PictureControlsTest, AHoverPictureIsShownAboveTheMainOne) {
  auto* button = Make<CImageButton>(root, 100, 100, 40, 40);
  StyleList hover;
  hover.Add(StylePropertyId::kHoveredImageFile, BytesOf(kFile)).Add32(StylePropertyId::kBackgroundColor, 0xFF2B2C2D);
  button->ApplyProperties(hover.Head());
  EXPECT_EQ(button->has_hovered_image, 1);
  EXPECT_EQ(button->HoverPicture()->GetAlpha(), 255);
  EXPECT_EQ(button->MainPicture()->GetBackgroundColor(), 0xFF2B2C2DU);
  Report(110, 110);
  EXPECT_TRUE(button->HoverPicture()->GetImageVisible());
  EXPECT_EQ(button->HoverPicture()->GetPrevSibling(), button->MainPicture());
}

TEST_F(PictureControlsTest, StateButtonLooksFollowStateAndAlternate) {
  auto* button = Make<CImageStateButton>(root, 0, 0, 40, 40);
  button->images[0].id = 10;  // normal
  button->images[1].id = 11;  // focused
  button->images[3].id = 13;  // hovered
  button->images[4].id = 14;  // hover-focus
  struct Case {
    const char* look;
    uint8_t alternate;
    WidgetState state;
    int32_t hovered;
    uint8_t hover_flag;
    uint8_t focused;
    std::optional<uint16_t> main;
    std::optional<uint16_t> overlay;
    bool changes;
  };
  const Case cases[] = {
      {"normal", 0, WidgetState::kNormal, 0, 0, 0, 10, {}, true},
      {"normal, second set", 1, WidgetState::kNormal, 0, 0, 0, 13, {}, true},
      {"disabled", 0, WidgetState::kDisabled, 1, 1, 1, 10, {}, true},
      {"disabled, second set", 1, WidgetState::kDisabled, 0, 0, 0, 13, {}, true},
      {"hovered", 0, WidgetState::kNormal, 1, 1, 0, 11, {}, true},
      {"hovered, second set", 1, WidgetState::kNormal, 1, 1, 0, 14, {}, true},
      {"hovered without a hover picture", 0, WidgetState::kNormal, 1, 0, 1, {}, {}, false},
      {"focused", 0, WidgetState::kNormal, 0, 0, 1, 11, {}, true},
      {"focused, second set: two pictures", 1, WidgetState::kNormal, 0, 0, 1, 13, 11, true},
  };
  for (const Case& c : cases) {
    button->alternate = c.alternate;
    button->SetState(c.state);
    button->hovered = c.hovered;
    button->has_hovered_image = c.hover_flag;
    button->focused = c.focused;
    const std::optional<StateButtonLook> look = button->ChooseLook();
    ASSERT_EQ(look.has_value(), c.changes) << c.look;
    if (!look) continue;
    EXPECT_EQ(look->main, c.main) << c.look;
    EXPECT_EQ(look->overlay, c.overlay) << c.look;
  }
  button->alternate = 1;
  button->hovered = 0;
  button->SetState(WidgetState::kNormal);
  button->focused = 1;
  button->UpdateStateColors();
  EXPECT_TRUE(button->MainPicture()->GetImageVisible());
  EXPECT_TRUE(button->HoverPicture()->GetImageVisible());
  button->focused = 0;
  button->UpdateStateColors();
  EXPECT_FALSE(button->HoverPicture()->GetImageVisible());
}

CLayer* doomed = nullptr;
void RemoveTheButton(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument) {
  calls.push_back({code, std::nullopt});
  doomed->GetParent()->RemoveChild(doomed);  // the page rebuilds without it
}

TEST_F(PictureControlsTest, ACallbackThatDeletesItsButtonLeavesNothingBehind) {
  auto* button = MakeReporting<CImageStateButton>(10, 10, 40, 40);
  button->SetCallback(RemoveTheButton);
  doomed = button->GetLayer();
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].code, WidgetNotifyCode::kActivated);
  EXPECT_EQ(root->GetFirstChild(), nullptr);
}

TEST_F(PictureControlsTest, StateButtonReportsClicksAndEnterOnlyWhenEnabled) {
  auto* button = MakeReporting<CImageStateButton>(10, 10, 40, 40);
  button->OnClick(5, 5, 1, button->GetLayer());
  EXPECT_TRUE(button->OnKey(static_cast<uint32_t>(ControlActionCode::Select)));
  ASSERT_EQ(calls.size(), 2U);
  EXPECT_FALSE(calls[0].argument.has_value());
  button->SetState(WidgetState::kDisabled);
  button->OnClick(5, 5, 1, button->GetLayer());
  EXPECT_EQ(calls.size(), 2U);
  button->SetState(WidgetState::kNormal);
  button->GetLayer()->focusable = false;
  button->Activate();
  EXPECT_EQ(calls.size(), 2U);
}

TEST_F(PictureControlsTest, ImageSwitchReportsAClickWhetherOrNotItTakesTheFocus) {
  auto* picture = MakeReporting<CImageSwitch>(10, 10, 40, 40);
  picture->GetLayer()->focusable = false;
  StyleList list;
  list.Add(StylePropertyId::kNormalImagePack, BytesOf(kPack)).Add(StylePropertyId::kNormalImageId, {5, 0});
  picture->ApplyProperties(list.Head());
  EXPECT_TRUE(picture->Front()->GetImageVisible());
  EXPECT_FALSE(picture->Back()->GetImageVisible());
  EXPECT_FALSE(picture->GetLayer()->GetImageVisible());
  EXPECT_EQ(picture->Front()->GetWidth(), 40);
  picture->OnClick(5, 5, 1, picture->GetLayer());
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].code, WidgetNotifyCode::kActivated);
  picture->SetState(WidgetState::kDisabled);
  picture->OnClick(5, 5, 1, picture->GetLayer());
  picture->SetCallbackContext(NoDescriptor());
  picture->SetState(WidgetState::kNormal);
  picture->OnClick(5, 5, 1, picture->GetLayer());
  EXPECT_EQ(calls.size(), 1U);
}

PoolPtr<uint8_t> Amount(uint32_t done) {
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(done));
  std::memcpy(value.Get(), &done, sizeof(done));
  return value;
}

TEST_F(PictureControlsTest, ProgressBarFillsByTheShareDoneAndNoFurther) {
  auto* bar = Make<CProgressBar>(root, 50, 50, 202, 20);
  EXPECT_EQ(bar->GetLayer()->GetBackgroundColor(), 0xFFFFFFFFU);
  EXPECT_EQ(bar->Bar()->GetX(), 1);
  EXPECT_EQ(bar->Bar()->GetHeight(), 18);
  struct Case {
    uint32_t done;
    UINTN total;
    int32_t width;
  };
  for (const Case& c :
       {Case{50, 100, 100}, Case{100, 100, 200}, Case{1, 3, 66}, Case{30, 0, 60}, Case{0, 7, 0}, Case{500, 100, 200},
        Case{50'000'000, 100'000'000, 100}, Case{4'000'000'000U, 4'000'000'000U, 200}}) {
    bar->SetValue(Amount(c.done), c.total);
    EXPECT_EQ(bar->Bar()->GetWidth(), c.width) << c.done << " of " << c.total;
  }
  EXPECT_EQ(bar->Bar()->GetBackgroundColor(), 0xFFF08040U);
  bar->SetValue(Amount(50), 100);
  Frame();
  EXPECT_EQ(ScreenPixel(60, 60), 0xFFF08040U);
  EXPECT_EQ(ScreenPixel(200, 60), 0xFFFFFFFFU);
  Snapshot("progress-bar", 40, 40, 222, 40);
}

}  // namespace

namespace {

PoolPtr<uint8_t> Text(std::u16string_view text, bool terminated) {
  const UINTN size = (text.size() + (terminated ? 1 : 0)) * sizeof(CHAR16);
  PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(size);
  std::memcpy(value.Get(), text.data(), text.size() * sizeof(CHAR16));
  return value;
}

TEST_F(PictureControlsTest, ALabelledButtonCentresOrPlacesItsWhiteLabel) {
  auto* button = Make<CLabeledImageButton>(root, 100, 100, 120, 40);
  StyleList centred;
  centred.Add32(StylePropertyId::kTextColor, 0xFF00FF00).Add32(StylePropertyId::kBackgroundColor, 0xFF2B2C2D);
  button->ApplyProperties(centred.Head());
  button->SetValue(Text(u"Boot", true), 10);
  CLayer* label = button->Label()->GetLayer();
  EXPECT_EQ(label->GetForegroundColor(), 0xFFFFFFFFU);  // whatever the style's text colour
  EXPECT_EQ(label->GetX(), (120 - 3) / 2 - label->GetWidth() / 2);
  EXPECT_EQ(label->GetY(), 40 / 2 - label->GetHeight() / 2);
  Frame();
  Snapshot("labelled-picture-button", 90, 90, 140, 60);

  StyleList placed;
  placed.Add32(403, 0xFFFFFFFF).Add32(404, 10);  // (-1, 10)
  button->ApplyProperties(placed.Head());
  // Without a terminator inside its bytes, the text ends with them.
  button->SetValue(Text(u"Exit", false), 8);
  EXPECT_EQ(label->GetX(), -1);
  EXPECT_EQ(label->GetY(), 10);
  EXPECT_EQ(std::u16string(button->Label()->Text()), u"Exit");
  button->SetValue(PoolPtr<uint8_t>(), 0);
  EXPECT_EQ(button->Label()->Length(), 0);
  Frame();
}

}  // namespace
