#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "tests/host/gfx/pixels.h"

namespace gfx {
namespace {

using testing::MakeBitmap;
using testing::Picture;

constexpr Pixel kWhite = 0xFFFFFFFF;

Paint White() {
  Paint paint;
  paint.color = kWhite;
  return paint;
}

TEST(Clip, RectangleClipAndRestore) {
  Bitmap bitmap = MakeBitmap(5, 3);
  Canvas canvas(bitmap);
  canvas.Save(Canvas::kSaveClip);
  canvas.ClipRect({1, 0, 3, 2});
  canvas.ClipRect({2, 1, 5, 3});  // clips intersect
  canvas.DrawPaint(White());
  canvas.Restore();
  EXPECT_EQ(Picture(bitmap, kWhite), ".....\n..#..\n.....\n");
  canvas.DrawRect({4, 2, 9, 9}, White());  // the old clip is back; the bitmap's edge still holds
  EXPECT_EQ(bitmap.At(4, 2), kWhite);
  canvas.Restore();  // without a save: nothing to undo
  EXPECT_EQ(canvas.SaveDepth(), 0u);
}

TEST(Clip, SaveOfMatrixOnlyKeepsTheClip) {
  Bitmap bitmap = MakeBitmap(4, 1);
  Canvas canvas(bitmap);
  canvas.Save(Canvas::kSaveMatrix);
  canvas.Translate(1, 0);
  canvas.ClipRect({0, 0, 2, 1});  // device columns 1 and 2
  canvas.Restore();
  EXPECT_EQ(canvas.GetMatrix(), Matrix{});
  canvas.DrawPaint(White());
  EXPECT_EQ(Picture(bitmap, kWhite), ".##.\n");
}

TEST(Clip, PolygonClipAndNestedClips) {
  Bitmap bitmap = MakeBitmap(6, 6);
  Canvas canvas(bitmap);
  // A triangle below the diagonal, as the graph of a curve preview clips its fill;
  // the pixels that the diagonal halves count as inside.
  Path triangle;
  const Point corners[] = {{0, 0}, {6, 6}, {0, 6}};
  triangle.AddPolygon(corners);
  canvas.Save();
  canvas.ClipPath(triangle);
  canvas.Save();
  canvas.ClipRect({0, 0, 6, 4});
  canvas.DrawPaint(White());
  canvas.Restore();
  canvas.Restore();
  EXPECT_EQ(Picture(bitmap, kWhite),
            "#.....\n"
            "##....\n"
            "###...\n"
            "####..\n"
            "......\n"
            "......\n");
  canvas.DrawRect({5, 5, 6, 6}, White());  // outside the triangle: the clip is gone
  EXPECT_EQ(bitmap.At(5, 5), kWhite);
}

TEST(Clip, RotatedRectangleClipsLikeItsPath) {
  Bitmap bitmap = MakeBitmap(8, 8);
  Canvas canvas(bitmap);
  canvas.Rotate(45, 4, 4);
  canvas.ClipRect({2, 2, 6, 6});
  canvas.Rotate(-45, 4, 4);
  canvas.DrawPaint(White());
  EXPECT_EQ(bitmap.At(4, 4), kWhite);
  EXPECT_EQ(bitmap.At(2, 2), 0u);      // the square's corner turned away
  EXPECT_EQ(bitmap.At(4, 2), kWhite);  // towards a tip of the diamond
}

}  // namespace
}  // namespace gfx
