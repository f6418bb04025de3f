#include "gfx/blend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// The row kernels against SourceOver pixel by pixel, over rows of odd
// length that mix transparent pairs, opaque and translucent pixels, onto
// empty and coloured destinations.
TEST(Blend, RowKernelsMatchSourceOverPixelByPixel) {
  const std::vector<Pixel> sources = {0, 0, 0xFF102030, 0x80402000, 0, 0x01010000, 0xFFFFFFFF, 0x80808080, 0};
  const std::vector<Pixel> opaque = {0xFF000000, 0xFFFFFFFF, 0xFF102030, 0xFF7F80FE,
                                     0xFF0000FF, 0xFFABCDEF, 0xFF010101};
  const std::vector<uint8_t> coverage = {0, 255, 1, 128, 254, 0, 77, 255, 200};
  for (const Pixel ground : {Pixel{0}, Pixel{0xFF405060}, Pixel{0x80200010}}) {
    std::vector<Pixel> row(sources.size(), ground);
    BlendRow(row.data(), sources.data(), row.size());
    for (size_t i = 0; i < row.size(); ++i) ASSERT_EQ(row[i], SourceOver(sources[i], ground)) << i;

    row.assign(coverage.size(), ground);
    BlendSolidRowMasked(row.data(), 0xC0604020, coverage.data(), row.size());
    for (size_t i = 0; i < row.size(); ++i) {
      ASSERT_EQ(row[i], coverage[i] == 0 ? ground : SourceOver(ScalePixel(0xC0604020, coverage[i]), ground)) << i;
    }

    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
      std::vector<Pixel> fast(opaque.size(), ground);
      std::vector<Pixel> plain(opaque.size(), ground);
      BlendOpaqueRowFaded(fast.data(), opaque.data(), fast.size(), alpha);
      BlendRowFaded(plain.data(), opaque.data(), plain.size(), alpha);
      ASSERT_EQ(fast, plain) << "alpha " << alpha << " over " << std::hex << ground;
    }
  }
  std::vector<Pixel> filled(7, 0);
  FillRow(filled.data(), filled.size(), 0x12345678);
  EXPECT_EQ(filled, std::vector<Pixel>(7, 0x12345678));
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
