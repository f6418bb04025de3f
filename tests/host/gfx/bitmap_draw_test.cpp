#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "tests/host/gfx/pixels.h"

namespace gfx {
namespace {

using testing::MakeBitmap;

// 2 x 2 source: red, green / blue, half-transparent white.
Bitmap Quad() {
  Bitmap b = MakeBitmap(2, 2);
  b.At(0, 0) = 0xFFFF0000;
  b.At(1, 0) = 0xFF00FF00;
  b.At(0, 1) = 0xFF0000FF;
  b.At(1, 1) = 0x80808080;
  return b;
}

TEST(BitmapDraw, AlignedCopyBlendsAndFades) {
  const Bitmap source = Quad();
  Bitmap target = MakeBitmap(4, 4, 0xFF000000);
  Canvas canvas(target);
  canvas.Translate(1, 1);
  canvas.DrawBitmap(source, 0, 0);
  EXPECT_EQ(target.At(1, 1), 0xFFFF0000u);
  EXPECT_EQ(target.At(2, 2), 0xFF808080u);  // half white over black
  EXPECT_EQ(target.At(3, 3), 0xFF000000u);  // nothing drawn outside
  Paint fade;
  fade.color = 0x80000000;  // only the alpha counts
  canvas.DrawBitmap(source, 0, 0, &fade);
  EXPECT_EQ(target.At(1, 1), 0xFFFF0000u);  // (255 * 128 / 255 = 128) red over red: 128 + 127
  EXPECT_EQ(target.At(2, 1), 0xFF00FF00u);
}

TEST(BitmapDraw, OpaqueBitmapIsCopiedAsItIs) {
  Bitmap source = MakeBitmap(3, 1, 0xFF112233);
  source.SetOpaque(true);
  Bitmap target = MakeBitmap(3, 1, 0xFFFFFFFF);
  Canvas canvas(target);
  canvas.ClipRect({0, 0, 2, 1});
  canvas.DrawBitmap(source, 0, 0);
  EXPECT_EQ(target.At(0, 0), 0xFF112233u);
  EXPECT_EQ(target.At(1, 0), 0xFF112233u);
  EXPECT_EQ(target.At(2, 0), 0xFFFFFFFFu);  // clipped
}

TEST(BitmapDraw, PartOfABitmapStretchedWithFiltering) {
  Bitmap source = MakeBitmap(3, 1);
  source.At(0, 0) = 0xFFFFFFFF;
  source.At(1, 0) = 0xFF000000;
  source.At(2, 0) = 0xFFFF0000;  // outside the source rectangle: must not bleed in
  Bitmap target = MakeBitmap(4, 2);
  Canvas canvas(target);
  const IRect part{0, 0, 2, 1};
  canvas.DrawBitmapRect(source, &part, {0, 0, 4, 2});
  // Centres of the target columns fall at 0.25, 0.75, 1.25, 1.75 source pixels.
  EXPECT_EQ(target.At(0, 0), 0xFFFFFFFFu);  // clamped to the edge pixel
  EXPECT_EQ(RedOf(target.At(1, 0)), 191u);  // 3/4 white
  EXPECT_EQ(RedOf(target.At(2, 0)), 63u);   // 1/4 white
  EXPECT_EQ(target.At(3, 0), 0xFF000000u);  // clamped at the part's edge, not red
  EXPECT_EQ(target.At(1, 1), target.At(1, 0));
}

TEST(BitmapDraw, RotatedAndScaledCopies) {
  const Bitmap source = Quad();
  Bitmap target = MakeBitmap(2, 2);
  Canvas canvas(target);
  canvas.Rotate(90, 1, 1);  // a quarter turn clockwise maps pixels onto pixels
  canvas.DrawBitmap(source, 0, 0);
  EXPECT_EQ(target.At(1, 0), 0xFFFF0000u);
  EXPECT_EQ(target.At(1, 1), 0xFF00FF00u);
  EXPECT_EQ(target.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(target.At(0, 1), 0x80808080u);

  Bitmap big = MakeBitmap(4, 4);
  Canvas scaled(big);
  scaled.Scale(2, 2);
  scaled.DrawBitmap(source, 0, 0);
  EXPECT_EQ(big.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(big.At(3, 0), 0xFF00FF00u);
  EXPECT_EQ(big.At(0, 3), 0xFF0000FFu);
  EXPECT_EQ(big.At(3, 3), 0x80808080u);
}

TEST(BitmapDraw, ColourFilterRecoloursThroughThePaint) {
  const Bitmap source = Quad();
  Bitmap target = MakeBitmap(2, 2);
  Canvas canvas(target);
  Paint swap;
  swap.color = 0xFF000000;
  swap.color_filter = ColorMatrix({0, 0, 1, 0, 0,  // red <- blue
                                   0, 1, 0, 0, 0,  //
                                   1, 0, 0, 0, 0,  // blue <- red
                                   0, 0, 0, 1, 0});
  canvas.DrawBitmap(source, 0, 0, &swap);
  EXPECT_EQ(target.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(target.At(0, 1), 0xFFFF0000u);
  EXPECT_EQ(target.At(1, 1), 0x80808080u);
}

}  // namespace
}  // namespace gfx
