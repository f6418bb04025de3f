// The board's input panel behind setup's own overlay: setup starts it,
// shows its keypad in the panel window, hands it the pointer inside its
// area, and the panel lights the key under a held button.
#include "board/input_panel/input_panel.h"

#include <optional>

#include "board/input_panel/panel_picture.h"
#include "gui/compositor.h"
#include "gui/files/image_cache.h"
#include "gui/widgets/controls/driver_screen_view.h"
#include "gui/widgets/controls/pointer_overlay.h"
#include "tests/host/gui/runtime_fixture.h"

namespace {

constexpr uint32_t kKeyGround = 0xFF45474A;
constexpr uint32_t kPressedGround = 0xFF1CECFE;
constexpr uint32_t kWhiteInk = 0xFFFFFFFF;
constexpr uint32_t kDimmedInk = 0xFF727271;
// A pixel of every glyph's top row (all sixteen have the middle column set
// there or one beside it), relative to the key: the glyph is centred.
constexpr int32_t kGlyphLeft = (kKeyWidth - 15) / 2;
constexpr int32_t kGlyphTop = (kKeyHeight - 21) / 2;

struct Point {
  int32_t x;
  int32_t y;
};

TEST(PanelPicture, PointsFindTheKeyUnderThemAndNoneBetweenKeys) {
  struct Case {
    Point at;
    std::optional<int32_t> key;
  };
  const Case cases[] = {
      {{0, 0}, std::nullopt},
      {{kPanelMargin, kPanelMargin}, 0},
      {{kPanelMargin + kKeyWidth - 1, kPanelMargin + kKeyHeight - 1}, 0},
      {{kPanelMargin + kKeyWidth, kPanelMargin}, std::nullopt},  // the gap
      {{kPanelMargin + kKeyWidth + kPanelGap, kPanelMargin}, 1},
      {{kPanelWidth - kPanelMargin - 1, kPanelHeight - kPanelMargin - 1}, kPanelKeys - 1},
      {{kPanelWidth - kPanelMargin, kPanelMargin}, std::nullopt},
      {{kPanelMargin, kPanelHeight}, std::nullopt},
      {{-5, kPanelMargin}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(PanelKeyAt(c.at.x, c.at.y), c.key) << c.at.x << "," << c.at.y;
  for (int32_t key = 0; key < kPanelKeys; ++key) {
    EXPECT_EQ(PanelKeyAt(PanelKeyX(key) + 1, PanelKeyY(key) + 1), key);
  }
  EXPECT_EQ(PanelKeyCharacter(0), u'7');
  EXPECT_EQ(PanelKeyCharacter(12), u'0');
  EXPECT_EQ(PanelKeyCharacter(15), u'F');
}

// The board's pointer at a set place with a set button code.
struct BoardPointer {
  static BoardPointer* self;
  BoardPointer() {
    self = this;
    protocol.GetPosition = [](PLATFORM_POINTER_PROTOCOL*, INT32* x, INT32* y, INT32* third) {
      *x = self->x;
      *y = self->y;
      *third = 0;
      return EFI_SUCCESS;
    };
    protocol.GetButtons = [](PLATFORM_POINTER_PROTOCOL*, UINT32* code) {
      *code = self->held ? static_cast<UINT32>(PointerButtonCode::kLeftHeld) : 0;
      return EFI_SUCCESS;
    };
  }
  PLATFORM_POINTER_PROTOCOL protocol{};
  INT32 x = 0;
  INT32 y = 0;
  bool held = false;
};
BoardPointer* BoardPointer::self = nullptr;

class InputPanelTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &PLATFORM_POINTER_PROTOCOL_GUID, &board.protocol),
              EFI_SUCCESS);
    ASSERT_EQ(InstallInputPanel(panel), EFI_SUCCESS);
  }
  void TearDown() override {
    PointerOverlayState& overlay = GetPointerOverlay();
    if (overlay.view_layer != nullptr) root->RemoveChild(overlay.view_layer);
    overlay = PointerOverlayState{};
    ReleaseImageCaches();
    RuntimeTest::TearDown();
  }
  CDriverScreenView* View() { return GetPointerOverlay().view; }
  uint32_t KeyPixel(int32_t key, int32_t x, int32_t y) {
    const gfx::Bitmap* image = View()->Picture()->GetImage();
    return image == nullptr ? 0 : image->At(PanelKeyX(key) + x, PanelKeyY(key) + y);
  }
  // One of setup's pointer polls with the board's pointer on a key.
  bool PollOnKey(int32_t key, bool held) {
    board.x = panel.x + PanelKeyX(key) + 2;
    board.y = panel.y + PanelKeyY(key) + 2;
    board.held = held;
    return IsPointInPointerArea(board.x, board.y);
  }
  // The top row of the glyph, wherever its first set pixel is.
  uint32_t GlyphInk(int32_t key) {
    for (int32_t x = 0; x < 15; ++x) {
      const uint32_t pixel = KeyPixel(key, kGlyphLeft + x, kGlyphTop);
      if (pixel != kKeyGround) return pixel;
    }
    return kKeyGround;
  }

  BoardPointer board;
  InputPanelService panel{};
};

TEST_F(InputPanelTest, SetupShowsTheKeypadWhereThePanelSaysItIs) {
  ASSERT_EQ(TogglePointer(), EFI_SUCCESS);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(panel.protocol.Active, 1);
  EXPECT_EQ(panel.gop, &GetPointerOverlay().gop_proxy);
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = fake.GraphicsOutput().Protocol()->Mode->Info;
  EXPECT_EQ(panel.x, (static_cast<INT32>(info->HorizontalResolution) - kPanelWidth) / 2);
  EXPECT_EQ(View()->Picture()->GetScreenX(), panel.x);
  EXPECT_EQ(View()->Picture()->GetScreenY(), panel.y);
  EXPECT_EQ(View()->Picture()->GetWidth(), kPanelWidth);
  EXPECT_EQ(View()->Picture()->GetHeight(), kPanelHeight);
  EXPECT_EQ(View()->TitleHeight(), kPanelHeight / 5);
  EXPECT_EQ(KeyPixel(0, 1, 1), kKeyGround);
  EXPECT_EQ(GlyphInk(0), kWhiteInk);
  EXPECT_EQ(GlyphInk(15), kWhiteInk) << "no entry yet: every key in reach";
}

TEST_F(InputPanelTest, AHeldButtonLightsTheKeyUnderItUntilReleased) {
  ASSERT_EQ(TogglePointer(), EFI_SUCCESS);
  ASSERT_EQ(panel.protocol.SetInputMode(&panel.protocol, OverlayInputMode::kText), EFI_SUCCESS);
  EXPECT_TRUE(PollOnKey(5, true));
  EXPECT_EQ(panel.pressed, 5);
  EXPECT_EQ(KeyPixel(5, 1, 1), kPressedGround);
  EXPECT_EQ(KeyPixel(4, 1, 1), kKeyGround) << "only the key's own rectangle changes";
  EXPECT_TRUE(PollOnKey(6, true));  // slid over to the next key
  EXPECT_EQ(KeyPixel(5, 1, 1), kKeyGround);
  EXPECT_EQ(KeyPixel(6, 1, 1), kPressedGround);
  EXPECT_TRUE(PollOnKey(6, false));
  EXPECT_EQ(panel.pressed, std::nullopt);
  EXPECT_EQ(KeyPixel(6, 1, 1), kKeyGround);
  EXPECT_TRUE(PollOnKey(6, true));
  EXPECT_FALSE(IsPointInPointerArea(5, 5)) << "outside: setup takes the pointer back";
  EXPECT_EQ(panel.pointer, nullptr);
  EXPECT_EQ(KeyPixel(6, 1, 1), kKeyGround);
}

TEST_F(InputPanelTest, DecimalEntryDimsTheLettersAndMovesFollowTheWindow) {
  ASSERT_EQ(TogglePointer(), EFI_SUCCESS);
  ASSERT_EQ(panel.protocol.SetInputMode(&panel.protocol, OverlayInputMode::kDecimal), EFI_SUCCESS);
  EXPECT_EQ(GlyphInk(3), kDimmedInk) << "A";
  EXPECT_EQ(GlyphInk(2), kWhiteInk) << "9";
  EXPECT_TRUE(PollOnKey(3, true));
  EXPECT_EQ(panel.pressed, std::nullopt) << "a letter cannot be pressed for a number";
  EXPECT_EQ(KeyPixel(3, 1, 1), kKeyGround);
  EXPECT_TRUE(PollOnKey(3, false));
  // The window dragged elsewhere tells the panel, which reads presses there.
  ASSERT_EQ(panel.protocol.MoveArea(&panel.protocol, 0, 100, 40), EFI_SUCCESS);
  INT32 x = 0;
  INT32 y = 0;
  ASSERT_EQ(panel.protocol.GetPictureOrigin(&panel.protocol, 0, &y, &x), EFI_SUCCESS);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 100);
  EXPECT_TRUE(PollOnKey(12, true));
  EXPECT_EQ(panel.pressed, 12);
  ASSERT_EQ(TogglePointer(), EFI_SUCCESS);
  EXPECT_EQ(panel.protocol.Active, 0);
  EXPECT_EQ(panel.pressed, std::nullopt);
}

}  // namespace
