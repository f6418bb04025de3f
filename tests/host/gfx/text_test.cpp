#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/canvas.h"
#include "gfx/freetype_host.h"
#include "gfx/typeface.h"
#include "tests/host/gfx/pixels.h"

namespace gfx {
namespace {

class Text : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream file(NORV_TEST_FONT, std::ios::binary);
    font_ = new std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }
  void SetUp() override {
    ASSERT_FALSE(font_->empty()) << "font not installed";
    face_ = Typeface::FromMemory(*font_);
    ASSERT_NE(face_, nullptr);
  }

  Paint TextPaint(float size) const {
    Paint paint;
    paint.color = 0xFFFFFFFF;
    paint.antialias = true;
    paint.typeface = face_.get();
    paint.text_size = size;
    return paint;
  }

  static std::vector<uint8_t>* font_;
  std::unique_ptr<Typeface> face_;
};

std::vector<uint8_t>* Text::font_ = nullptr;

// Direct from FreeType, beside the kit: the auto-hinted glyph of a character.
struct Reference {
  FT_Pos advance, lsb_delta, rsb_delta;
};

Reference LoadDirect(const std::vector<uint8_t>& data, char32_t c, int pixels) {
  FT_Face face = nullptr;
  EXPECT_EQ(FT_New_Memory_Face(FreeTypeLibrary(), data.data(), static_cast<FT_Long>(data.size()), 0, &face), 0);
  FT_Set_Pixel_Sizes(face, 0, pixels);
  FT_Load_Char(face, c, FT_LOAD_FORCE_AUTOHINT);
  const Reference r{face->glyph->advance.x, face->glyph->lsb_delta, face->glyph->rsb_delta};
  FT_Done_Face(face);
  return r;
}

TEST_F(Text, GlyphCacheHitsOnTheSecondLookup) {
  const Glyph* first = face_->GlyphFor(U'A', 18);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(face_->Cache().Misses(), 1u);
  EXPECT_EQ(face_->GlyphFor(U'A', 18), first);
  EXPECT_EQ(face_->Cache().Hits(), 1u);
  EXPECT_EQ(face_->Cache().Size(), 1u);
  EXPECT_NE(face_->GlyphFor(U'A', 12), first);  // another size is another glyph
  EXPECT_EQ(face_->Cache().Size(), 2u);
  EXPECT_EQ(first->advance, LoadDirect(*font_, U'A', 18).advance << 10);
  EXPECT_GT(first->width, 0);
}

// U+0141 is 256 code points past 'A', so both land in one slot of the table
// of recent glyphs; sizes alternate as well.
TEST_F(Text, GlyphsThatShareARecentSlotStayApart) {
  const Glyph* a = face_->GlyphFor(U'A', 18);
  const Glyph* l = face_->GlyphFor(U'\u0141', 18);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(l, nullptr);
  ASSERT_NE(a, l);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(face_->GlyphFor(U'A', 18), a);
    EXPECT_EQ(face_->GlyphFor(U'\u0141', 18), l);
    EXPECT_EQ(face_->GlyphFor(U'A', 12)->advance, LoadDirect(*font_, U'A', 12).advance << 10);
  }
  EXPECT_EQ(face_->Cache().Misses(), 3u);
}

TEST_F(Text, MeasureAddsSideBearingDeltas) {
  // Find a pair in ordinary text whose deltas change its width by a pixel.
  const std::u16string candidates = u"AVWTaeorwvyfilmn";
  bool found = false;
  for (char16_t a : candidates) {
    for (char16_t b : candidates) {
      const Reference ra = LoadDirect(*font_, a, 18);
      const Reference rb = LoadDirect(*font_, b, 18);
      const int64_t adjust = ((rb.lsb_delta - ra.rsb_delta + 32) >> 6) << 16;
      if (adjust == 0) continue;
      const std::u16string pair{a, b};
      EXPECT_EQ(face_->MeasureText(pair, 18), ((ra.advance + rb.advance) << 10) + adjust);
      found = true;
      break;
    }
    if (found) break;
  }
  EXPECT_TRUE(found) << "no pair with a non-zero delta";
  EXPECT_EQ(face_->MeasureText(u"", 18), 0);
}

TEST_F(Text, SurrogatePairIsOneCharacter) {
  CodePoints points(u"a\U0001F600\xD800");
  EXPECT_EQ(points.Next(), U'a');
  EXPECT_EQ(points.Next(), U'\U0001F600');
  EXPECT_EQ(points.Next(), char32_t{0xD800});  // a lone surrogate stands for itself
  EXPECT_EQ(points.Next(), std::nullopt);
}

TEST_F(Text, DrawnTextSitsOnItsBaselineInsideItsAdvance) {
  Bitmap bitmap = testing::MakeBitmap(40, 30);
  Canvas canvas(bitmap);
  const auto metrics = face_->Metrics(18);
  ASSERT_TRUE(metrics);
  EXPECT_LT(metrics->ascent, 0);
  EXPECT_GT(metrics->descent, 0);
  canvas.DrawText(u"H", 5, 20, TextPaint(18));
  const int64_t width = face_->MeasureText(u"H", 18) >> 16;
  int32_t left = 40, right = -1, top = 30, bottom = -1;
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      if (AlphaOf(bitmap.At(x, y)) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(bottom, 19);                     // "H" stands on the baseline
  EXPECT_GT(top, 20 + metrics->ascent - 1);  // and not above the ascent
  EXPECT_GE(left, 5);
  EXPECT_LT(right, 5 + width);
  bool solid = false;  // the stems are solid ink
  for (int32_t x = left; x <= right; ++x) solid = solid || bitmap.At(x, 15) == 0xFFFFFFFFu;
  EXPECT_TRUE(solid);
}

// Glyphs under a rectangular clip go straight to the blend; under a path
// clip they pass the blitter. Cut by the same rectangle, through glyphs on
// every edge, both give the same pixels, and nothing lands outside.
TEST_F(Text, GlyphsCutByAClipRectangleMatchTheBlitter) {
  const Pixel ground = 0xFF204060;
  Bitmap direct = testing::MakeBitmap(200, 40, ground);
  Bitmap blitted = testing::MakeBitmap(200, 40, ground);
  const Rect clip{23, 12, 141, 27};
  Canvas a(direct);
  a.ClipRect(clip);
  Canvas b(blitted);
  Path rectangle;
  rectangle.AddRect(clip);
  b.ClipPath(rectangle);
  Paint paint = TextPaint(18);
  paint.color = 0xC0F0E0D0;
  for (Canvas* canvas : {&a, &b}) canvas->DrawText(u"Hamburg 日本語 Ærø", 5, 25, paint);
  int inked = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 200; ++x) {
      ASSERT_EQ(direct.At(x, y), blitted.At(x, y)) << x << ", " << y;
      const bool inside = x >= 23 && x < 141 && y >= 12 && y < 27;
      if (!inside) ASSERT_EQ(direct.At(x, y), ground) << x << ", " << y;
      inked += direct.At(x, y) != ground ? 1 : 0;
    }
  }
  EXPECT_GT(inked, 100);
}

TEST_F(Text, RotatedTextFollowsTheMatrix) {
  Bitmap upright = testing::MakeBitmap(40, 40);
  Bitmap turned = testing::MakeBitmap(40, 40);
  Canvas a(upright);
  a.DrawText(u"7", 16, 26, TextPaint(16));
  Canvas b(turned);
  b.Rotate(180, 20, 20);
  b.DrawText(u"7", 16, 26, TextPaint(16));
  // Half a turn: ink at (x, y) comes out at (40 - 1 - x, 40 - 1 - y); outlines and cached
  // coverage agree up to anti-aliasing.
  int ink = 0, matched = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      if (AlphaOf(upright.At(x, y)) < 200) continue;
      ++ink;
      if (AlphaOf(turned.At(39 - x, 39 - y)) > 100) ++matched;
    }
  }
  EXPECT_GT(ink, 10);
  EXPECT_GE(matched, ink * 9 / 10);
}

TEST_F(Text, GlowDrawsBlurredCoverage) {
  Bitmap sharp = testing::MakeBitmap(40, 30);
  Bitmap glow = testing::MakeBitmap(40, 30);
  Canvas a(sharp);
  a.DrawText(u"I", 10, 20, TextPaint(18));
  Canvas b(glow);
  Paint paint = TextPaint(18);
  paint.SetBlur(4, BlurStyle::kOuter);
  b.DrawText(u"I", 10, 20, paint);
  int32_t stem = -1;
  for (int32_t x = 0; x < 40 && stem < 0; ++x) {
    if (sharp.At(x, 14) == 0xFFFFFFFFu) stem = x;
  }
  ASSERT_GE(stem, 0);
  EXPECT_EQ(AlphaOf(glow.At(stem, 14)), 0u);      // outer glow: nothing on the ink
  EXPECT_GT(AlphaOf(glow.At(stem - 2, 14)), 0u);  // light around it
  EXPECT_EQ(AlphaOf(sharp.At(stem - 3, 14)), 0u);
}

}  // namespace
}  // namespace gfx
