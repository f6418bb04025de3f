#include "gfx/blur.h"

#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "tests/host/gfx/pixels.h"

namespace gfx {
namespace {

// A 4 x 4 square in the middle of a 16 x 16 mask.
Mask Square() {
  auto mask = Mask::Allocate({0, 0, 16, 16});
  for (int32_t y = 6; y < 10; ++y) {
    for (int32_t x = 6; x < 10; ++x) mask->Row(y)[x] = 255;
  }
  return std::move(*mask);
}

TEST(Blur, FourStylesOnASquare) {
  const Mask shape = Square();
  const BlurFilter filters[] = {
      {3, BlurStyle::kNormal}, {3, BlurStyle::kSolid}, {3, BlurStyle::kOuter}, {3, BlurStyle::kInner}};
  auto normal = ApplyBlur(shape, filters[0]);
  auto solid = ApplyBlur(shape, filters[1]);
  auto outer = ApplyBlur(shape, filters[2]);
  auto inner = ApplyBlur(shape, filters[3]);
  ASSERT_TRUE(normal && solid && outer && inner);
  EXPECT_EQ(normal->Bounds(), (IRect{-3, -3, 19, 19}));  // grown by the blur's reach

  const uint8_t centre = normal->At(7, 7);
  const uint8_t edge = normal->At(6, 7);
  const uint8_t halo = normal->At(4, 7);
  EXPECT_LT(centre, 255);  // a blurred small shape is softer everywhere
  EXPECT_GT(centre, edge);
  EXPECT_GT(edge, halo);
  EXPECT_GT(halo, 0);
  EXPECT_EQ(normal->At(0, 7), 0);                  // beyond the reach
  EXPECT_EQ(normal->At(4, 7), normal->At(11, 7));  // symmetric
  EXPECT_EQ(normal->At(7, 4), normal->At(4, 7));

  EXPECT_EQ(solid->At(7, 7), 255);   // the shape itself stays solid
  EXPECT_EQ(solid->At(4, 7), halo);  // with the glow around it
  EXPECT_EQ(outer->At(7, 7), 0);     // nothing inside the shape
  EXPECT_EQ(outer->At(4, 7), halo);
  EXPECT_EQ(inner->At(7, 7), centre);  // only inside
  EXPECT_EQ(inner->At(4, 7), 0);
}

TEST(Blur, BlurredPaintGlowsBeyondTheShapeAndNoRadiusIsNoFilter) {
  Bitmap bitmap = testing::MakeBitmap(16, 16);
  Canvas canvas(bitmap);
  Paint paint;
  paint.color = 0xFFFFFFFF;
  paint.SetBlur(0, BlurStyle::kNormal);
  EXPECT_FALSE(paint.blur.has_value());
  paint.SetBlur(3, BlurStyle::kNormal);
  canvas.DrawRect({6, 6, 10, 10}, paint);
  // The canvas blurs the coverage exactly as the mask filter does.
  EXPECT_EQ(AlphaOf(bitmap.At(4, 7)), ApplyBlur(Square(), *paint.blur)->At(4, 7));
  EXPECT_GT(AlphaOf(bitmap.At(4, 7)), 0u);
  EXPECT_EQ(AlphaOf(bitmap.At(0, 0)), 0u);
}

}  // namespace
}  // namespace gfx
