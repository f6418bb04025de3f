// Pictures on the graphics output: the nine places, clipping to the
// picture and the screen, mode choice, decoding and the logo bitmap.
#include "textui/graphics.h"

#include <vector>

#include "engine/memory.h"
#include "engine/upcalls.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/logo_screen.h"
#include "textui/screen.h"

namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// A picture whose pixels tell where they came from: red is the column,
// green the row, and blue is set.
struct Picture {
  UINT32 width;
  UINT32 height;
  std::vector<Pixel> pixels;
  Picture(UINT32 w, UINT32 h) : width(w), height(h), pixels(UINTN{w} * h) {
    for (UINT32 y = 0; y < h; ++y) {
      for (UINT32 x = 0; x < w; ++x) pixels[y * w + x] = {0xFF, static_cast<UINT8>(y), static_cast<UINT8>(x), 0};
    }
  }
  BltImage Image() const { return {pixels.data(), width, height, width}; }
};

// A 24-bit BMP file, rows bottom-up, in the colours of Picture.
std::vector<UINT8> BmpFile(UINT32 width, UINT32 height) {
  const UINT32 row = (width * 3 + 3) & ~3u;
  std::vector<UINT8> file(54 + UINTN{row} * height, 0);
  const auto put32 = [&file](UINTN at, UINT32 value) { __builtin_memcpy(&file[at], &value, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<UINT32>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);
  file[26] = 1;
  file[28] = 24;
  put32(34, row * height);
  for (UINT32 y = 0; y < height; ++y) {
    UINT8* out = &file[54 + UINTN{height - 1 - y} * row];
    for (UINT32 x = 0; x < width; ++x) {
      *out++ = 0xFF;
      *out++ = static_cast<UINT8>(y);
      *out++ = static_cast<UINT8>(x);
    }
  }
  return file;
}

class GraphicsTest : public TextScreenTest {
 protected:
  GraphicsTest() {
    GiveGraphicsOutputADevicePath();
    LocateGraphicsOutput();
  }
  const FakeGraphicsOutput& Display() { return fake.GraphicsOutput(); }
  bool Drawn(UINT32 x, UINT32 y) { return Display().Pixel(x, y).Blue == 0xFF; }
};

struct PlaceCase {
  ImagePosition position;
  UINT32 width;
  UINT32 height;
  UINT32 expectedX;
  UINT32 expectedY;
};

class PlaceTest : public GraphicsTest, public ::testing::WithParamInterface<PlaceCase> {};

// 1280 x 800, margins x = 10 and y = 20.
TEST_P(PlaceTest, PutsThePictureWhereItsPositionSays) {
  const Picture picture(GetParam().width, GetParam().height);
  BltImageAtPosition(picture.Image(), GetParam().position, 10, 20);
  const UINT32 x = GetParam().expectedX;
  const UINT32 y = GetParam().expectedY;
  EXPECT_TRUE(Drawn(x, y));
  EXPECT_EQ(Display().Pixel(x, y).Red, 0);
  EXPECT_EQ(Display().Pixel(x, y).Green, 0);
  EXPECT_FALSE(Drawn(x - 1, y));
  EXPECT_FALSE(Drawn(x, y - 1));
}

INSTANTIATE_TEST_SUITE_P(Positions, PlaceTest,
                         ::testing::Values(PlaceCase{ImagePosition::TopLeft, 40, 30, 10, 20},
                                           PlaceCase{ImagePosition::TopCentre, 40, 30, 620, 20},
                                           PlaceCase{ImagePosition::TopRight, 40, 30, 1230, 20},
                                           PlaceCase{ImagePosition::CentreRight, 40, 30, 1230, 385},
                                           PlaceCase{ImagePosition::BottomRight, 40, 30, 1230, 750},
                                           PlaceCase{ImagePosition::BottomCentre, 40, 30, 620, 750},
                                           PlaceCase{ImagePosition::BottomLeft, 40, 30, 10, 750},
                                           PlaceCase{ImagePosition::CentreLeft, 40, 30, 10, 385},
                                           // A small picture sits at 38.2 % of the height, a wide one in the middle.
                                           PlaceCase{ImagePosition::Centre, 400, 300, 440, 155},
                                           PlaceCase{ImagePosition::Centre, 1000, 300, 140, 250}));

TEST_F(GraphicsTest, APictureLeftOfTheScreenIsCutAndNotReadPastItsEnd) {
  const Picture picture(40, 10);
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, -20, 0);
  EXPECT_EQ(Display().Pixel(0, 9).Red, 20);  // its 21st column at the left edge
  EXPECT_TRUE(Drawn(19, 9));
  EXPECT_FALSE(Drawn(20, 0));
}

TEST_F(GraphicsTest, NothingOfAPictureOffTheScreenOrOfAnEmptyOneIsDrawn) {
  const Picture picture(40, 10);
  const UINTN calls = Display().BltCalls();
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 2000, 0);
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 0, -10);
  BltImageAtPosition(picture.Image(), ImagePosition::TopRight, 1300, 0);  // past the left edge
  BltImageAtPosition(Picture(0, 10).Image(), ImagePosition::TopLeft, 0, 0);
  EXPECT_EQ(Display().BltCalls(), calls);
  // Partly below the bottom: the visible rows only.
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 0, 795);
  EXPECT_TRUE(Drawn(0, 799));
  EXPECT_EQ(Display().Pixel(0, 799).Green, 4);
}

TEST_F(GraphicsTest, AnOverrideRectangleIsHeldToThePicture) {
  const Picture picture(40, 10);
  LogoAreaOverride = {.Active = 1, .X = 30, .Y = 5, .Width = 500, .Height = 500};
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 0, 0);
  // Drawn at the override's place, from the override's offset, 10 x 5 pixels.
  EXPECT_EQ(Display().Pixel(30, 5).Red, 30);
  EXPECT_EQ(Display().Pixel(30, 5).Green, 5);
  EXPECT_TRUE(Drawn(39, 9));
  EXPECT_FALSE(Drawn(40, 5));
  EXPECT_FALSE(Drawn(30, 10));
}

TEST_F(GraphicsTest, TrackingJoinsTheRectanglesOfEveryBlit) {
  const Picture picture(40, 10);
  LogoTracking.Count = 1;
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 100, 50);
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 20, 200);
  const PixelRect area = TrackedLogoArea();
  EXPECT_EQ(area.X, 20u);
  EXPECT_EQ(area.Y, 50u);
  EXPECT_EQ(area.Width, 120u);
  EXPECT_EQ(area.Height, 160u);
  EXPECT_EQ(LogoTracking.Count, 3);
}

TEST_F(GraphicsTest, TheClosestModeWinsAndATieGoesToTheLaterMode) {
  SelectClosestGopMode(1024, 684);  // 84 from 1024 x 600 and from 1024 x 768
  EXPECT_EQ(Display().Width(), 1024u);
  EXPECT_EQ(Display().Height(), 768u);
  SelectClosestGopMode(790, 610);
  EXPECT_EQ(Display().Width(), 800u);
}

TEST_F(GraphicsTest, DecodesABmpAndRefusesWhatItCannotDraw) {
  const std::vector<UINT8> bmp = BmpFile(3, 2);
  UINT32 width = 9;
  UINT32 height = 9;
  ScaledLogoMode = 0;
  ASSERT_EQ(DrawImageAtPosition(bmp.data(), bmp.size(), ImagePosition::TopLeft, 5, 6, false, &width, &height),
            EFI_SUCCESS);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(Display().Pixel(7, 7).Red, 2);
  EXPECT_EQ(Display().Pixel(7, 7).Green, 1);
  EXPECT_EQ(LastLogoScreenSize.Width, 1280u);
  const UINT8 other[] = {'X', 'X', 0, 0};
  EXPECT_EQ(DrawImageAtPosition(other, sizeof other, ImagePosition::TopLeft, 0, 0, false, &width, &height),
            EFI_UNSUPPORTED);
  EXPECT_EQ(width, 0u);
  EXPECT_EQ(DrawImageAtPosition(bmp.data(), 1, ImagePosition::TopLeft, 0, 0, false, &width, &height), EFI_UNSUPPORTED);
  EXPECT_EQ(DrawImageAtPosition(bmp.data(), bmp.size(), ImagePosition::TopLeft, 0, 0, false, nullptr, &height),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetScreenResolution(&width, nullptr), EFI_INVALID_PARAMETER);
  const std::vector<UINT8> empty = BmpFile(0, 2);
  EXPECT_TRUE(
      EFI_ERROR(DrawImageAtPosition(empty.data(), empty.size(), ImagePosition::TopLeft, 0, 0, false, &width, &height)));
}

TEST_F(GraphicsTest, WithoutAGraphicsOutputNothingIsDrawnOrCaptured) {
  EFI_HANDLE handle = fake.GraphicsOutput().Handle();
  ASSERT_EQ(fake.BootServices()->UninstallProtocolInterface(handle, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID,
                                                            fake.GraphicsOutput().Protocol()),
            EFI_SUCCESS);
  const std::vector<UINT8> bmp = BmpFile(3, 2);
  UINT32 width = 0;
  UINT32 height = 0;
  EXPECT_EQ(DrawImageAtPosition(bmp.data(), bmp.size(), ImagePosition::TopLeft, 0, 0, false, &width, &height),
            EFI_UNSUPPORTED);
  BltImageAtPosition(Picture(4, 4).Image(), ImagePosition::TopLeft, 0, 0);
  SetQuietBoot(true);
  EXPECT_EQ(CaptureScreenToBlt(&width, &height), nullptr);
  EXPECT_EQ(CaptureLogoAreaAsBmp(), nullptr);
  ClearGraphicsScreen();
  EXPECT_EQ(fake.GraphicsOutput().BltCalls(), 0u);
}

TEST_F(GraphicsTest, AScaledLogoFitsTheBoxAndNeverShrinksToNothing) {
  const std::vector<UINT8> bmp = BmpFile(2000, 1);  // far wider than tall
  LogoTracking.Count = 1;
  UINT32 width = 0;
  UINT32 height = 0;
  ASSERT_EQ(DrawImageAtPosition(bmp.data(), bmp.size(), ImagePosition::Centre, 0, 0, false, &width, &height),
            EFI_SUCCESS);
  const PixelRect area = TrackedLogoArea();
  EXPECT_EQ(area.Width, 512u);  // 40 % of 1280
  EXPECT_EQ(area.Height, 1u);
}

TEST_F(GraphicsTest, TheLogoBitmapHoldsTheTrackedAreaBottomUpWithPaddedRows) {
  const Picture picture(1, 2);
  LogoTracking.Count = 1;
  BltImageAtPosition(picture.Image(), ImagePosition::TopLeft, 7, 9);
  UINT8* bitmap = CaptureLogoAreaAsBmp();
  ASSERT_NE(bitmap, nullptr);
  UINT32 fileSize = 0;
  INT32 bitmapWidth = 0;
  INT32 bitmapHeight = 0;
  __builtin_memcpy(&fileSize, bitmap + 2, 4);
  __builtin_memcpy(&bitmapWidth, bitmap + 18, 4);
  __builtin_memcpy(&bitmapHeight, bitmap + 22, 4);
  EXPECT_EQ(bitmap[0], 'B');
  EXPECT_EQ(bitmap[1], 'M');
  EXPECT_EQ(fileSize, 54u + 2u * 4u);  // one pixel of 3 bytes and one padding byte a row
  EXPECT_EQ(bitmapWidth, 1);
  EXPECT_EQ(bitmapHeight, 2);
  EXPECT_EQ(bitmap[28], 24);
  // The bottom row first: green (byte 1) is the picture's row.
  EXPECT_EQ(bitmap[54 + 1], 1);
  EXPECT_EQ(bitmap[54 + 3], 0);
  EXPECT_EQ(bitmap[58 + 1], 0);
  IgnoreStatus(FreePoolAndClear(&bitmap));
}

TEST_F(GraphicsTest, ACapturedScreenComesBackInItsMode) {
  SetQuietBoot(true);
  BltImageAtPosition(Picture(4, 4).Image(), ImagePosition::TopLeft, 0, 0);
  UINT32 width = 0;
  UINT32 height = 0;
  Pixel* captured = CaptureScreenToBlt(&width, &height);
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(width, 1280u);
  SelectClosestGopMode(640, 480);
  RestoreScreenFromBlt(captured, width, height);
  EXPECT_EQ(Display().Width(), 1280u);
  EXPECT_TRUE(Drawn(3, 3));
}

}  // namespace
