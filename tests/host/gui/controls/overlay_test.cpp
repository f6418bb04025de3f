#include <vector>

#include "gui/compositor.h"
#include "gui/files/image_cache.h"
#include "gui/widgets/controls/driver_screen_view.h"
#include "gui/widgets/controls/pointer_overlay.h"
#include "platform/services.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

// An input panel driver that records what setup asks of it.
struct FakePanel {
  // The protocol must stay the first member: the driver calls pass only a protocol pointer, and Of
  // casts it back to the whole struct to reach the owner.
  struct Bound {
    OVERLAY_DRIVER_PROTOCOL protocol;
    FakePanel* owner;
  };
  static FakePanel& Of(OVERLAY_DRIVER_PROTOCOL* self) { return *reinterpret_cast<Bound*>(self)->owner; }

  // The protocol holds plain function pointers, so the lambdas capture nothing and find their
  // panel through Of. The owner pointer is set to this object, so a copied panel would still
  // report to the first one.
  FakePanel() {
    OVERLAY_DRIVER_PROTOCOL& p = bound.protocol;
    p.Start = [](OVERLAY_DRIVER_PROTOCOL* self) { return ++Of(self).starts, EFI_SUCCESS; };
    // The protocol gives y before x, here and in MoveArea. Swapping the two would mirror the area
    // without any error from the compiler.
    p.GetAreaOrigin = [](OVERLAY_DRIVER_PROTOCOL* self, UINTN, INT32* y, INT32* x) {
      *y = Of(self).y;
      *x = Of(self).x;
      return EFI_SUCCESS;
    };
    p.GetPictureOrigin = p.GetAreaOrigin;
    // The active flag is part of the protocol itself, so the overlay can read it without a call.
    p.Activate = [](OVERLAY_DRIVER_PROTOCOL* self) { return self->Active = 1, EFI_SUCCESS; };
    p.Deactivate = [](OVERLAY_DRIVER_PROTOCOL* self) { return self->Active = 0, EFI_SUCCESS; };
    p.SetInputMode = [](OVERLAY_DRIVER_PROTOCOL* self, OverlayInputMode mode) {
      return Of(self).mode = mode, EFI_SUCCESS;
    };
    p.GetAreaSize = [](OVERLAY_DRIVER_PROTOCOL* self, INT32* w, INT32* h) {
      *w = Of(self).w;
      *h = Of(self).h;
      return EFI_SUCCESS;
    };
    p.MoveArea = [](OVERLAY_DRIVER_PROTOCOL* self, UINTN, INT32 y, INT32 x) {
      Of(self).x = x;
      Of(self).y = y;
      return ++Of(self).moves, EFI_SUCCESS;
    };
    p.SetPointer = [](OVERLAY_DRIVER_PROTOCOL* self, PLATFORM_POINTER_PROTOCOL* pointer) {
      return Of(self).pointer = pointer, EFI_SUCCESS;
    };
    p.Shutdown = [](OVERLAY_DRIVER_PROTOCOL* self) { return ++Of(self).shutdowns, EFI_SUCCESS; };
    p.SetGraphicsOutput = [](OVERLAY_DRIVER_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, UINT8 given) {
      Of(self).gop = gop;
      return Of(self).gop_given = given, EFI_SUCCESS;
    };
    p.FetchPicture = [](OVERLAY_DRIVER_PROTOCOL* self, void** buffer) {
      // The caller provides the buffer, and it must hold w * h pixels: 5000 for the default area
      // of 100 x 50.
      auto* pixels = static_cast<uint32_t*>(*buffer);
      for (INT32 i = 0; i < Of(self).w * Of(self).h; ++i) pixels[i] = Of(self).fill;
      return EFI_SUCCESS;
    };
    bound.owner = this;
  }
  OVERLAY_DRIVER_PROTOCOL* Protocol() { return &bound.protocol; }

  Bound bound{};
  // The area covers 300 to 400 across and 200 to 250 down. A test that needs another size has to
  // set it before switching the panel on.
  INT32 x = 300;
  INT32 y = 200;
  INT32 w = 100;
  INT32 h = 50;
  uint32_t fill = 0xFF336699;
  int starts = 0;
  int shutdowns = 0;
  int moves = 0;
  OverlayInputMode mode = OverlayInputMode::kText;
  PLATFORM_POINTER_PROTOCOL* pointer = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = nullptr;
  UINT8 gop_given = 0;
};

// The board's pointer at a set place, with a set button code.
struct FakeBoardPointer {
  // Reached through a static because the overlay calls these functions with its own copy of the
  // protocol, from whose address this object could not be found. Just one board pointer can
  // therefore be in use at a time.
  static FakeBoardPointer* self;
  FakeBoardPointer() {
    self = this;
    // The third number is a fixed 7, so a test can tell a value passed on from one set to 0.
    protocol.GetPosition = [](PLATFORM_POINTER_PROTOCOL*, INT32* x, INT32* y, INT32* third) {
      *x = self->x;
      *y = self->y;
      *third = 7;
      return EFI_SUCCESS;
    };
    protocol.GetButtons = [](PLATFORM_POINTER_PROTOCOL*, UINT32* code) {
      *code = static_cast<UINT32>(PointerButtonCode::kLeftHeld);
      return EFI_SUCCESS;
    };
  }
  PLATFORM_POINTER_PROTOCOL protocol{};
  INT32 x = 0;
  INT32 y = 0;
};
FakeBoardPointer* FakeBoardPointer::self = nullptr;

class OverlayTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The overlay places its view relative to the cursor layer, so the compositor gets one before
    // each test.
    GetCompositor().cursor_layer = AddColourLayer(root, 0, 0, 4, 4, 0xFFFFFFFF);
  }
  void TearDown() override {
    PointerOverlayState& overlay = GetPointerOverlay();
    // The view has to leave the root before the state is reset, as the reset drops the only
    // pointer used here to find it. The image caches go after the view that shows an image.
    if (overlay.view_layer != nullptr) root->RemoveChild(overlay.view_layer);
    overlay = PointerOverlayState{};
    ReleaseImageCaches();
    ControlsTest::TearDown();
  }
  void Install() {
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &PLATFORM_POINTER_PROTOCOL_GUID, &board.protocol),
              EFI_SUCCESS);
    // A null handle asks for a new one, so the pointer and the panel sit on separate handles like
    // two devices.
    handle = nullptr;
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &OVERLAY_DRIVER_PROTOCOL_GUID, panel.Protocol()),
              EFI_SUCCESS);
  }
  // Switches the panel on, which shows the driver's own picture.
  void SwitchOn() {
    Install();
    ASSERT_EQ(TogglePointer(), EFI_SUCCESS);
    ASSERT_NE(View(), nullptr);
  }
  // Null until the overlay has started, and again after the view's layer was removed.
  CDriverScreenView* View() { return GetPointerOverlay().view; }
  // Coordinates count from the picture's own corner, not the screen's. Without an image the result
  // is 0, which no expected colour equals.
  uint32_t PicturePixel(int32_t x, int32_t y) {
    const gfx::Bitmap* image = View()->Picture()->GetImage();
    return image == nullptr ? 0 : image->At(x, y);
  }
  // Calls the graphics output the panel was given, so the overlay must have been started. The same
  // x and y go in as source and destination, which makes them the screen position for reads and
  // writes alike. A delta of 0 means the buffer's rows are exactly w pixels long.
  EFI_STATUS Blt(std::vector<uint32_t>* pixels, EFI_GRAPHICS_OUTPUT_BLT_OPERATION op, UINTN x, UINTN y, UINTN w,
                 UINTN h) {
    EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = panel.gop;
    auto* buffer = pixels == nullptr ? nullptr : reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(pixels->data());
    return gop->Blt(gop, buffer, op, x, y, x, y, w, h, 0);
  }

  FakePanel panel;
  FakeBoardPointer board;
};

TEST_F(OverlayTest, WithoutAPanelNothingStartsAndThePointerStaysWithSetup) {
  EXPECT_EQ(StartPointerOverlay(), EFI_NOT_FOUND);
  EXPECT_EQ(TogglePointer(), EFI_NOT_FOUND);
  EXPECT_FALSE(IsPointInPointerArea(350, 220));
  // Stopping what never started must be harmless and must not create a view.
  StopPointerOverlay();
  EXPECT_EQ(View(), nullptr);
}

TEST_F(OverlayTest, StartHandsTheDriverOurInterfacesOnceAndKeepsTheCursorOnTop) {
  Install();
  ASSERT_EQ(StartPointerOverlay(), EFI_SUCCESS);
  ASSERT_EQ(StartPointerOverlay(), EFI_SUCCESS);
  // The second start succeeds without calling the driver again.
  EXPECT_EQ(panel.starts, 1);
  EXPECT_EQ(panel.pointer, &GetPointerOverlay().pointer_copy);
  EXPECT_EQ(panel.gop, &GetPointerOverlay().gop_proxy);
  EXPECT_EQ(panel.gop_given, 1);
  EXPECT_EQ(panel.gop->Mode, fake.GraphicsOutput().Protocol()->Mode);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetLayer()->GetParent(), root);
  // The last child is drawn on top, so a view that was only started lies below the cursor.
  EXPECT_EQ(root->GetLastChild(), GetCompositor().cursor_layer);
}

TEST_F(OverlayTest, ToggleShowsTheDriversPictureInFrontThenSendsItBack) {
  // Set before SwitchOn, which reads the area's size. A height of 500 gives a title bar of 500 / 5
  // = 100.
  panel.h = 500;
  SwitchOn();
  CLayer* layer = View()->GetLayer();
  EXPECT_EQ(panel.Protocol()->Active, 1);
  EXPECT_EQ(GetPointerOverlay().toggled_on, 1);
  // Switching on brings the view to the front, above even the cursor layer.
  EXPECT_EQ(root->GetLastChild(), layer);
  EXPECT_EQ(View()->TitleHeight(), 100);  // a fifth of the picture
  // The picture lands on the driver's area.
  EXPECT_EQ(View()->Picture()->GetScreenX(), 300);
  EXPECT_EQ(View()->Picture()->GetScreenY(), 200);
  EXPECT_EQ(View()->Picture()->GetWidth(), 100);
  EXPECT_EQ(View()->Picture()->GetHeight(), 500);
  EXPECT_EQ(PicturePixel(99, 499), 0xFF336699U);
  Frame();
  EXPECT_EQ(ScreenPixel(350, 400), 0xFF336699U);
  // Two pixels left of the picture and 50 above it, so this point belongs to the frame.
  EXPECT_EQ(ScreenPixel(298, 150), 0xFFF08040U);  // the frame
  Snapshot("input-panel", 280, 80, 140, 640);

  ASSERT_EQ(TogglePointer(), EFI_SUCCESS);
  EXPECT_EQ(panel.Protocol()->Active, 0);
  EXPECT_EQ(GetPointerOverlay().toggled_on, 0);
  // Switched off, the view is kept but becomes the first child, behind everything else.
  EXPECT_EQ(root->GetFirstChild(), layer);
}

TEST_F(OverlayTest, ThePointerBelongsToThePanelStrictlyInsideItsArea) {
  SwitchOn();
  struct Case {
    int32_t x;
    int32_t y;
    bool inside;
  };
  // The area is 300..400 x 200..250; every edge counts as outside.
  for (const Case& c : {Case{300, 220, false}, Case{301, 220, true}, Case{399, 249, true}, Case{400, 220, false},
                        Case{350, 200, false}, Case{350, 250, false}, Case{10, 10, false}}) {
    EXPECT_EQ(IsPointInPointerArea(c.x, c.y), c.inside) << c.x << "," << c.y;
    // The question has a side effect: the driver is given the pointer copy when the point is
    // inside and null when it is not. This check therefore has to follow the call.
    EXPECT_EQ(panel.pointer, c.inside ? &GetPointerOverlay().pointer_copy : nullptr);
  }
  View()->drag_enabled = 1;  // being dragged by its frame
  EXPECT_FALSE(IsPointInPointerArea(350, 220));
  View()->drag_enabled = 0;
  // An inactive panel owns no point, even one in the middle of its area.
  panel.Protocol()->Active = 0;
  EXPECT_FALSE(IsPointInPointerArea(350, 220));
}

TEST_F(OverlayTest, ThePointerCopyAnswersOnlyInsideTheArea) {
  SwitchOn();
  PLATFORM_POINTER_PROTOCOL& copy = GetPointerOverlay().pointer_copy;
  // Starting values that no answer below contains, so an output left unwritten would show.
  INT32 x = -1;
  INT32 y = -1;
  INT32 third = -1;
  UINT32 buttons = 9;
  board.x = 320;
  board.y = 230;
  EXPECT_EQ(copy.GetPosition(&copy, &x, &y, &third), EFI_SUCCESS);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 230);
  EXPECT_EQ(third, 7);
  EXPECT_EQ(copy.GetButtons(&copy, &buttons), EFI_SUCCESS);
  EXPECT_EQ(buttons, static_cast<UINT32>(PointerButtonCode::kLeftHeld));
  // Exactly on the left edge, which counts as outside. The copy then answers not ready and sets
  // its outputs to 0, so the driver cannot act on an old position or button.
  board.x = 300;
  EXPECT_EQ(copy.GetPosition(&copy, &x, &y, &third), EFI_NOT_READY);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(third, 0);
  EXPECT_EQ(copy.GetButtons(&copy, &buttons), EFI_NOT_READY);
  EXPECT_EQ(buttons, 0U);
  panel.Protocol()->Active = 0;
  // An inactive panel gets a different status than a pointer that is merely elsewhere.
  EXPECT_EQ(copy.GetPosition(&copy, &x, &y, &third), EFI_UNSUPPORTED);
}

TEST_F(OverlayTest, BltWritesReplaceThePictureOrOnlyTheirRectangle) {
  SwitchOn();
  // A write of the area's full size replaces the picture wherever it aims.
  std::vector<uint32_t> full(100 * 50, 0xFF00FF00);
  ASSERT_EQ(Blt(&full, EfiBltBufferToVideo, 5, 5, 100, 50), EFI_SUCCESS);
  EXPECT_EQ(PicturePixel(0, 0), 0xFF00FF00U);
  EXPECT_EQ(PicturePixel(99, 49), 0xFF00FF00U);
  // A smaller write changes only its rectangle, at screen coordinates.
  std::vector<uint32_t> patch(4 * 3, 0xFFFF0000);
  ASSERT_EQ(Blt(&patch, EfiBltBufferToVideo, 310, 220, 4, 3), EFI_SUCCESS);
  // Screen 310, 220 is picture 10, 20, so the patch covers 10 to 13 across and 20 to 22 down. The
  // next two checks lie just past its right and bottom edges.
  EXPECT_EQ(PicturePixel(10, 20), 0xFFFF0000U);
  EXPECT_EQ(PicturePixel(13, 22), 0xFFFF0000U);
  EXPECT_EQ(PicturePixel(14, 22), 0xFF00FF00U);
  EXPECT_EQ(PicturePixel(10, 23), 0xFF00FF00U);
  // Reading back gives the same pixels.
  std::vector<uint32_t> read(4 * 3, 0);
  // The read starts one pixel left of the patch, so entry 0 is still green and entry 1 red. Entry
  // 11 is the last of three rows of four, at picture 12, 22.
  ASSERT_EQ(Blt(&read, EfiBltVideoToBltBuffer, 309, 220, 4, 3), EFI_SUCCESS);
  EXPECT_EQ(read[0], 0xFF00FF00U);
  EXPECT_EQ(read[1], 0xFFFF0000U);
  EXPECT_EQ(read[11], 0xFFFF0000U);
}

TEST_F(OverlayTest, BltRectanglesReachingOutsideTheAreaAreClipped) {
  SwitchOn();
  // Straddling the bottom-right corner, and wholly above-left of the area.
  std::vector<uint32_t> corner(30 * 30, 0xFFFFFF00);
  // Begins at picture 90, 40, so only 10 x 10 of the 30 x 30 pixels fit.
  ASSERT_EQ(Blt(&corner, EfiBltBufferToVideo, 390, 240, 30, 30), EFI_SUCCESS);
  EXPECT_EQ(PicturePixel(99, 49), 0xFFFFFF00U);
  EXPECT_EQ(PicturePixel(90, 40), 0xFFFFFF00U);
  EXPECT_EQ(PicturePixel(89, 40), 0xFF336699U);
  // A rectangle that misses the area altogether still succeeds and changes nothing.
  ASSERT_EQ(Blt(&corner, EfiBltBufferToVideo, 0, 0, 30, 30), EFI_SUCCESS);
  EXPECT_EQ(PicturePixel(0, 0), 0xFF336699U);
  // A read past the picture fills only what lies inside it.
  std::vector<uint32_t> read(30 * 30, 0x12345678);
  ASSERT_EQ(Blt(&read, EfiBltVideoToBltBuffer, 390, 240, 30, 30), EFI_SUCCESS);
  EXPECT_EQ(read[0], 0xFFFFFF00U);
  // Entry 10 would be column 100 and entry 300 row 50, both just outside, so they keep the filler
  // value.
  EXPECT_EQ(read[10], 0x12345678U);
  EXPECT_EQ(read[10 * 30], 0x12345678U);
  EXPECT_EQ(Blt(nullptr, EfiBltVideoToBltBuffer, 300, 200, 4, 4), EFI_INVALID_PARAMETER);
}

TEST_F(OverlayTest, ANullWriteHidesThePanelAndTheNextWriteShowsIt) {
  SwitchOn();
  CLayer* layer = View()->GetLayer();
  // A write without a buffer is the driver's way to hide its panel, while a read without one is an
  // error.
  ASSERT_EQ(Blt(nullptr, EfiBltBufferToVideo, 0, 0, 100, 50), EFI_SUCCESS);
  EXPECT_FALSE(layer->GetVisible());
  std::vector<uint32_t> patch(2 * 2, 0xFF0000FF);
  ASSERT_EQ(Blt(&patch, EfiBltBufferToVideo, 300, 200, 2, 2), EFI_SUCCESS);
  EXPECT_TRUE(layer->GetVisible());
  // The write that shows the panel again also has to land in the picture.
  EXPECT_EQ(PicturePixel(1, 1), 0xFF0000FFU);
}

TEST_F(OverlayTest, BltWithoutTheViewIsNotFound) {
  Install();
  ASSERT_EQ(StartPointerOverlay(), EFI_SUCCESS);
  root->RemoveChild(View()->GetLayer());  // the view forgets itself
  EXPECT_EQ(View(), nullptr);
  std::vector<uint32_t> patch(4, 0);
  // The driver may still hold the graphics output after the view is gone, so the call must fail
  // with a status.
  EXPECT_EQ(Blt(&patch, EfiBltBufferToVideo, 300, 200, 2, 2), EFI_NOT_FOUND);
}

TEST_F(OverlayTest, StopAfterAnEditBoxShowedThePanelSendsItBack) {
  SwitchOn();
  // Set by hand in place of an edit box, since none is made here.
  GetPointerOverlay().shown_by_edit_box = 1;
  root->RaiseChild(View()->GetLayer());
  StopPointerOverlay();
  EXPECT_EQ(panel.Protocol()->Active, 0);
  EXPECT_EQ(GetPointerOverlay().shown_by_edit_box, 0);
  EXPECT_EQ(root->GetFirstChild(), View()->GetLayer());
  // The fake begins in kText, so kNone can only have come through SetInputMode.
  EXPECT_EQ(panel.mode, OverlayInputMode::kNone);
}

TEST_F(OverlayTest, ReleasingTheDraggedFrameKeepsTheViewOnScreen) {
  SwitchOn();
  CLayer* own = View()->GetLayer();  // 104 x 62, the frame's title at the top
  const int32_t width = own->GetWidth();
  // Press on the frame's title bar, drag far left, release.
  Report(own->GetScreenX() + 20, own->GetScreenY() + 3);
  Report(own->GetScreenX() + 20, own->GetScreenY() + 3, true);
  EXPECT_TRUE(View()->Dragged());
  // While the frame is dragged the panel does not own the pointer, even over its own area.
  EXPECT_FALSE(IsPointInPointerArea(350, 220));
  Report(-100, 150, true);
  // During the drag the view may leave the screen; the release is what brings it back to the edge.
  EXPECT_LT(own->GetX(), 0);
  Report(-100, 150);
  EXPECT_EQ(own->GetX(), 0);
  EXPECT_FALSE(View()->Dragged());
  // The driver is told the new place as well, and it is the picture's corner that counts, not the
  // frame's.
  EXPECT_EQ(panel.x, View()->Picture()->GetScreenX());
  EXPECT_EQ(panel.y, View()->Picture()->GetScreenY());
  // And past the right edge.
  Report(20, own->GetScreenY() + 3);
  Report(20, own->GetScreenY() + 3, true);
  Report(1270, 150, true);
  Report(1270, 150);
  // The view ends flush with the right edge of the 1280 pixel wide screen: 1280 - 104 = 1176.
  EXPECT_EQ(own->GetX(), 1280 - width);
}

TEST_F(OverlayTest, APressOnThePictureDoesNotDragTheView) {
  SwitchOn();
  CLayer* own = View()->GetLayer();
  const int32_t x = own->GetX();
  Report(350, 220);
  Report(350, 220, true);
  EXPECT_FALSE(View()->Dragged());
  // The view notices the press but leaves it to the driver, so moving 150 pixels further does not
  // shift it.
  EXPECT_TRUE(View()->Pressed());
  Report(500, 300, true);
  Report(500, 300);
  EXPECT_EQ(own->GetX(), x);
}

}  // namespace
