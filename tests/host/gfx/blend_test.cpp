#include "gfx/blend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/pixel.h"

namespace gfx {
namespace {

uint32_t Rounded(double value) { return static_cast<uint32_t>(std::floor(value + 0.5)); }

TEST(Blend, MulDiv255IsExactForEveryPair) {
  for (uint32_t x = 0; x < 256; ++x) {
    for (uint32_t y = 0; y < 256; ++y) {
      ASSERT_EQ(MulDiv255(x, y), Rounded(x * y / 255.0)) << x << " * " << y;
      ASSERT_EQ(RedOf(ScalePixel(PackArgb(y, x, 255 - x, x / 2), y)), Rounded(x * y / 255.0));
    }
  }
}

// Source-over on premultiplied pixels against the formula d' = s + d (255 - sa) / 255.
TEST(Blend, SourceOverMatchesFormula) {
  struct Row {
    Pixel src, dst;
  };
  const Row rows[] = {
      {0xFF102030, 0xFFFFFFFF},  // opaque source replaces
      {0x00000000, 0xFF405060},  // transparent source keeps
      {0x80402000, 0xFFFFFFFF},  // half over white
      {0x80402000, 0x80008000},  // half over half
      {0x01010000, 0xFE7F7F7F},  // nearly transparent
      {0x80808080, 0x00000000},  // onto nothing
  };
  for (const Row& row : rows) {
    const Pixel out = SourceOver(row.src, row.dst);
    const uint32_t inverse = 255 - AlphaOf(row.src);
    for (int shift : {0, 8, 16, 24}) {
      const uint32_t s = (row.src >> shift) & 0xFF;
      const uint32_t d = (row.dst >> shift) & 0xFF;
      EXPECT_EQ((out >> shift) & 0xFF, s + Rounded(d * inverse / 255.0)) << std::hex << row.src << " over " << row.dst;
    }
    Pixel line[3] = {row.dst, row.dst, row.dst};
    const Pixel sources[3] = {row.src, row.src, row.src};
    BlendRow(line, sources, 3);
    EXPECT_EQ(line[2], out);
  }
}

TEST(Blend, PremultiplyRoundTripsOpaqueAndKeepsChannelsBelowAlpha) {
  EXPECT_EQ(Premultiply(0xFF123456), 0xFF123456u);
  EXPECT_EQ(Premultiply(0x80FF8000), 0x80804000u);
  EXPECT_EQ(Premultiply(0x00FFFFFF), 0u);
  EXPECT_EQ(Unpremultiply(0x80804000), 0x80FF8000u);
  for (uint32_t a = 1; a < 256; a += 17) {
    const Pixel p = Premultiply(PackArgb(a, 255, 200, 1));
    EXPECT_LE(RedOf(p), a);
    EXPECT_EQ(AlphaOf(SourceOver(p, 0xFFFFFFFF)), 255u);
  }
}

TEST(Blend, FadedRowScalesSourceFirst) {
  Pixel line[2] = {0xFF000000, 0xFF000000};
  const Pixel sources[2] = {0xFFFFFFFF, 0x00000000};
  BlendRowFaded(line, sources, 2, 128);
  EXPECT_EQ(line[0], 0xFF808080u);  // 255 * 128 / 255 = 128 over black
  EXPECT_EQ(line[1], 0xFF000000u);
}

}  // namespace
}  // namespace gfx
