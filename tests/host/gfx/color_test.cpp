/*
 * Checks radial gradients and colour matrices by the pixels they produce. The gradient tests build
 * a gradient, put it in a paint, draw a rectangle on a canvas over a bitmap one pixel high and
 * read pixels back from that bitmap. The matrix tests need no canvas and pass single pixels
 * through Apply. Pixels are premultiplied, so expected colour channels shrink along with alpha.
 */
#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "gfx/color_matrix.h"
#include "gfx/gradient.h"
#include "tests/host/gfx/pixels.h"

namespace gfx {
namespace {

using testing::MakeBitmap;

// One row of a bar painted through a radial gradient centred on its left end.
Bitmap GradientBar(int32_t width, Color centre, Color edge) {
  Bitmap bitmap = MakeBitmap(width, 1);
  Canvas canvas(bitmap);
  Paint paint;
  paint.color = 0xFF000000;
  // The centre's y of 0.5 is the middle of the single row and the radius equals the width, so the
  // ramp spans the whole bar.
  paint.gradient = RadialGradient::Make({0, 0.5f}, static_cast<float>(width), centre, edge);
  canvas.DrawRect({0, 0, static_cast<float>(width), 1}, paint);
  return bitmap;
}

TEST(Gradient, EndpointsAndMiddleInterpolateUnpremultiplied) {
  const Bitmap bar = GradientBar(256, 0xFFFF8000, 0x00FF8000);  // a colour fading out
  EXPECT_EQ(Unpremultiply(bar.At(0, 0)) & 0x00FFFFFF, 0xFF8000u);
  EXPECT_GE(AlphaOf(bar.At(0, 0)), 254u);
  EXPECT_LE(AlphaOf(bar.At(255, 0)), 1u);
  // Half way the hue is unchanged and only the alpha halves: premultiplied red equals alpha.
  const Pixel middle = bar.At(128, 0);
  EXPECT_NEAR(static_cast<int>(AlphaOf(middle)), 127, 2);
  EXPECT_EQ(RedOf(middle), AlphaOf(middle));
  // Green is 0x80 of 255, about half, so its premultiplied value is about half of alpha: 63 where
  // alpha is 127.
  EXPECT_NEAR(static_cast<int>(GreenOf(middle)), static_cast<int>(AlphaOf(middle) / 2), 1);
  // Towards transparent black the colour darkens as it fades: red = alpha^2 / 255.
  const Pixel dark = GradientBar(256, 0xFFFF0000, 0x00000000).At(128, 0);
  EXPECT_NEAR(static_cast<int>(RedOf(dark)), static_cast<int>(MulDiv255(AlphaOf(dark), AlphaOf(dark))), 1);
}

TEST(Gradient, BeyondTheRadiusKeepsTheEdgeColourAndNoRadiusMakesNone) {
  Bitmap bitmap = MakeBitmap(8, 1);
  Canvas canvas(bitmap);
  Paint paint;
  // With radius 4 the pixels from column 4 on lie past the ramp, so columns 5 and 7 must both show
  // the edge colour.
  paint.gradient = RadialGradient::Make({0, 0.5f}, 4, 0xFFFFFFFF, 0xFF0000FF);
  canvas.DrawRect({0, 0, 8, 1}, paint);
  EXPECT_EQ(bitmap.At(7, 0), 0xFF0000FFu);
  EXPECT_EQ(bitmap.At(5, 0), 0xFF0000FFu);
  EXPECT_FALSE(RadialGradient::Make({0, 0}, 0, 0xFFFFFFFF, 0).has_value());
}

TEST(ColorMatrix, IdentityLeavesPixelsAndGreyscaleWeighsChannels) {
  // Twenty values make four rows, for red, green, blue and alpha; the fifth value of a row is its
  // offset.
  const ColorMatrix identity({1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
  EXPECT_TRUE(identity.IsIdentity());
  for (Pixel p : {0xFF123456u, 0x80402010u, 0x00000000u, 0x01010101u}) EXPECT_EQ(identity.Apply(p), p);

  const ColorMatrix grey({0.299f, 0.587f, 0.114f, 0, 0,  //
                          0.299f, 0.587f, 0.114f, 0, 0,  //
                          0.299f, 0.587f, 0.114f, 0, 0,  //
                          0,      0,      0,      1, 0});
  EXPECT_FALSE(grey.IsIdentity());
  struct Row {
    Pixel in, out;
  };
  const Row rows[] = {
      {0xFFFF0000, 0xFF4C4C4C},                            // 0.299 * 255 = 76.2
      {0xFF00FF00, 0xFF969696},                            // 0.587 * 255 = 149.7
      {0xFF0000FF, 0xFF1D1D1D},                            // 0.114 * 255 = 29.1
      {0xFFFFFFFF, 0xFFFFFFFF}, {0x80800000, 0x80262626},  // half-transparent full red: grey 76, premultiplied 38
  };
  for (const Row& row : rows) EXPECT_EQ(grey.Apply(row.in), row.out) << std::hex << row.in;
}

TEST(ColorMatrix, OffsetsAreInChannelUnitsAndResultsClamp) {
  const ColorMatrix brighten({1, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 0, 1, 0, -100, 0, 0, 0, 1, 0});
  // Red is 200 + 100 = 300 and clamps to 255, green stays 50, and blue is 80 - 100 = -20 and
  // clamps to 0.
  EXPECT_EQ(brighten.Apply(0xFFC83250), 0xFFFF3200u);
}

}  // namespace
}  // namespace gfx
