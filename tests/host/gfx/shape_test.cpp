#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/canvas.h"
#include "tests/host/gfx/pixels.h"

namespace gfx {
namespace {

using testing::MakeBitmap;
using testing::Picture;

constexpr Pixel kWhite = 0xFFFFFFFF;

Paint Solid(Color color, bool antialias = false) {
  Paint paint;
  paint.color = color;
  paint.antialias = antialias;
  return paint;
}

Paint Stroke(Color color, float width, bool antialias = false) {
  Paint paint = Solid(color, antialias);
  paint.style = Paint::Style::kStroke;
  paint.stroke_width = width;
  return paint;
}

TEST(Shapes, FilledAndStrokedRectanglesLandOnWholePixels) {
  Bitmap bitmap = MakeBitmap(6, 5);
  Canvas canvas(bitmap);
  canvas.DrawRect({1, 1, 5, 4}, Solid(kWhite));
  EXPECT_EQ(Picture(bitmap, kWhite),
            "......\n"
            ".####.\n"
            ".####.\n"
            ".####.\n"
            "......\n");
  bitmap.Erase();
  canvas.DrawRect({1, 1, 5, 4}, Stroke(kWhite, 0));  // hairline
  EXPECT_EQ(Picture(bitmap, kWhite),
            "......\n"
            ".####.\n"
            ".#..#.\n"
            ".####.\n"
            "......\n");
}

TEST(Shapes, TranslucentFillBlendsOverGround) {
  Bitmap bitmap = MakeBitmap(2, 1, 0xFF000000);
  Canvas canvas(bitmap);
  canvas.DrawRect({0, 0, 1, 1}, Solid(0x80FF0000));
  EXPECT_EQ(bitmap.At(0, 0), 0xFF800000u);
  EXPECT_EQ(bitmap.At(1, 0), 0xFF000000u);
}

// Lines as the separator and bar elements draw them.
TEST(Shapes, HairlineAndBarLines) {
  Bitmap bitmap = MakeBitmap(8, 3);
  Canvas canvas(bitmap);
  canvas.DrawLine({0, 2}, {8, 2}, Stroke(kWhite, 0));  // along the bottom row
  EXPECT_EQ(Picture(bitmap, kWhite), "........\n........\n########\n");
  bitmap.Erase();
  canvas.DrawLine({7, 0}, {7, 3}, Stroke(kWhite, 0));  // along the right edge
  EXPECT_EQ(Picture(bitmap, kWhite), ".......#\n.......#\n.......#\n");
  bitmap.Erase();
  Bitmap bar = MakeBitmap(8, 2);
  Canvas bar_canvas(bar);
  bar_canvas.DrawLine({0, 1}, {8, 1}, Stroke(kWhite, 2));  // a bar as high as its layer
  EXPECT_EQ(Picture(bar, kWhite), "########\n########\n");
}

TEST(Shapes, PolylineIsOpenAndJoinsWithoutGaps) {
  Bitmap bitmap = MakeBitmap(6, 6);
  Canvas canvas(bitmap);
  const Point points[] = {{0, 1}, {4, 1}, {4, 5}};
  canvas.DrawPolyline(points, Stroke(kWhite, 2));
  EXPECT_EQ(Picture(bitmap, kWhite),
            "#####.\n"
            "#####.\n"
            "...##.\n"
            "...##.\n"
            "...##.\n"
            "......\n");
}

// The rasteriser accumulates coverage row by row, so mirrored pixels may differ by one step.
void ExpectMirrored(Pixel a, Pixel b, int32_t x, int32_t y) {
  EXPECT_LE(std::abs(static_cast<int>(AlphaOf(a)) - static_cast<int>(AlphaOf(b))), 1) << x << "," << y;
}

TEST(Shapes, AntialiasedEdgesAreSymmetric) {
  // A rectangle on half pixels: each edge pixel half covered, the same on all four sides.
  Bitmap bitmap = MakeBitmap(6, 6);
  Canvas canvas(bitmap);
  canvas.DrawRect({0.5f, 0.5f, 5.5f, 5.5f}, Solid(kWhite, true));
  const uint32_t edge = AlphaOf(bitmap.At(0, 3));
  EXPECT_NEAR(static_cast<int>(edge), 128, 2);
  EXPECT_EQ(AlphaOf(bitmap.At(5, 3)), edge);
  EXPECT_EQ(AlphaOf(bitmap.At(3, 0)), edge);
  EXPECT_EQ(AlphaOf(bitmap.At(3, 5)), edge);
  EXPECT_EQ(bitmap.At(3, 3), kWhite);
  // A rotated line stays mirror-symmetric about its centre.
  Bitmap diagonal = MakeBitmap(9, 9);
  Canvas slanted(diagonal);
  slanted.DrawLine({1, 1}, {8, 8}, Stroke(kWhite, 2, true));
  for (int32_t y = 0; y < 9; ++y) {
    for (int32_t x = 0; x < 9; ++x) ExpectMirrored(diagonal.At(x, y), diagonal.At(y, x), x, y);
  }
}

TEST(Shapes, RoundedRectangleCutsCornersOnly) {
  Bitmap bitmap = MakeBitmap(12, 10);
  Canvas canvas(bitmap);
  canvas.DrawRoundRect({0, 0, 12, 10}, 4, 4, Solid(kWhite, true));
  EXPECT_EQ(AlphaOf(bitmap.At(0, 0)), 0u);  // the corner is outside the arc
  EXPECT_EQ(bitmap.At(6, 0), kWhite);       // edges between corners are full
  EXPECT_EQ(bitmap.At(0, 5), kWhite);
  EXPECT_EQ(bitmap.At(6, 5), kWhite);
  const uint32_t arc = AlphaOf(bitmap.At(1, 1));
  EXPECT_GT(arc, 0u);
  EXPECT_LT(arc, 255u);
  // Four corners alike.
  ExpectMirrored(bitmap.At(1, 1), bitmap.At(10, 1), 10, 1);
  ExpectMirrored(bitmap.At(1, 1), bitmap.At(1, 8), 1, 8);
  ExpectMirrored(bitmap.At(1, 1), bitmap.At(10, 8), 10, 8);

  Bitmap frame = MakeBitmap(12, 10);
  Canvas frame_canvas(frame);
  frame_canvas.DrawRoundRect({1, 1, 11, 9}, 3, 3, Stroke(kWhite, 2, true));
  EXPECT_EQ(AlphaOf(frame.At(6, 5)), 0u);  // a stroke leaves the inside empty
  EXPECT_EQ(frame.At(6, 0), kWhite);       // centred on the edge: one pixel out, one in
  EXPECT_EQ(frame.At(6, 1), kWhite);
  EXPECT_EQ(AlphaOf(frame.At(6, 2)), 0u);
}

TEST(Shapes, RotationAndScaleMoveShapes) {
  Bitmap bitmap = MakeBitmap(4, 4);
  Canvas canvas(bitmap);
  canvas.Save();
  canvas.Scale(2, 2);
  canvas.DrawRect({0, 0, 1, 1}, Solid(kWhite));
  canvas.Restore();
  canvas.Save();
  canvas.Rotate(90, 2, 2);  // clockwise: the top-right corner turns to the bottom-right
  canvas.DrawRect({3, 0, 4, 1}, Solid(0xFF00FF00));
  canvas.Restore();
  EXPECT_EQ(Picture(bitmap, kWhite),
            "##..\n"
            "##..\n"
            "....\n"
            "...?\n");
  EXPECT_EQ(bitmap.At(3, 3), 0xFF00FF00u);
  EXPECT_EQ(canvas.GetMatrix(), Matrix{});
}

}  // namespace
}  // namespace gfx
