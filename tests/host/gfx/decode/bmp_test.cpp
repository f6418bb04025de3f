// BMP decoding against ImageMagick's decoding of the same files, and the
// files that must be refused before anything is allocated.
#include "gfx/decode/bmp.h"

#include <gtest/gtest.h>

#include "tests/host/gfx/decode/reference_tools.h"

namespace {

using picture_tools::Bytes;

// Offsets count from the start of the file, whose first 14 bytes are the file header. Height is
// therefore byte 8 of the info header, depth byte 14 and compression byte 16.
constexpr size_t kHeightField = 22;
constexpr size_t kDepthField = 28;
constexpr size_t kCompressionField = 30;

// BMP fields are little-endian. Writing them byte by byte gives the same file whatever the host's
// byte order.
void Store32(Bytes& file, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
uint32_t Load32(const Bytes& file, size_t offset) {
  // The top byte is cast before its shift because a uint8_t promotes to a signed int, which cannot
  // hold 0x80 << 24.
  return file[offset] | file[offset + 1] << 8 | file[offset + 2] << 16 | static_cast<uint32_t>(file[offset + 3]) << 24;
}

// The same picture stored top row first: negative height, rows reversed.
Bytes TopDown(const Bytes& file) {
  // Starting from a full copy keeps headers and palette. Rows are then read from the untouched
  // original, so none is overwritten before it has been moved.
  Bytes flipped = file;
  // The layout is used unchecked, so the argument must be a file that ReadBmpLayout accepts.
  const auto layout = gfx::ReadBmpLayout(picture_tools::View(file));
  const uint64_t rows = layout->height;
  for (uint64_t row = 0; row < rows; ++row) {
    std::copy_n(
        file.begin() + static_cast<std::ptrdiff_t>(layout->pixelOffset + row * layout->rowBytes), layout->rowBytes,
        flipped.begin() + static_cast<std::ptrdiff_t>(layout->pixelOffset + (rows - 1 - row) * layout->rowBytes));
  }
  // A height of 23 becomes -23, stored as 0xFFFFFFE9.
  Store32(flipped, kHeightField, static_cast<uint32_t>(-static_cast<int32_t>(rows)));
  return flipped;
}

// The options end in ImageMagick's format prefix, such as "BMP3:", because the output path is
// appended to them directly. A new case must keep that prefix last, without a space.
struct DepthCase {
  const char* name;
  const char* options;  // ImageMagick options that give the depth
  uint16_t depth;
  uint32_t headerSize;
};

class BmpReference : public testing::TestWithParam<DepthCase> {};

TEST_P(BmpReference, MatchesImageMagickBottomUpAndTopDown) {
  const DepthCase& c = GetParam();
  picture_tools::Workspace workspace;
  // A width of 37 leaves rows that need padding at the depths below 32: 5 bytes grow to 8 at one
  // bit a pixel, and 111 to 112 at 24 bits.
  const std::string source = picture_tools::MakeSource(workspace, 37, 23);
  const std::string path = workspace.Path(std::string(c.name) + ".bmp");
  ASSERT_TRUE(picture_tools::Run(std::string(NORV_CONVERT) + " " + source + " " + c.options + path));
  auto file = picture_tools::ReadFile(path);
  auto expected = picture_tools::MagickPixels(path);
  ASSERT_TRUE(file && expected);
  // These three checks confirm that ImageMagick wrote the header size, depth and uncompressed form
  // that the case is about. Otherwise a case could pass while testing some other kind of file.
  ASSERT_EQ(Load32(*file, 14), c.headerSize);
  ASSERT_EQ(file->at(kDepthField), c.depth);
  ASSERT_EQ(Load32(*file, kCompressionField), 0u);

  // Both row orders must decode to the same picture, so one set of expected bytes serves for the
  // two.
  for (const Bytes& stored : {*file, TopDown(*file)}) {
    gfx::DecodedPicture picture;
    ASSERT_TRUE(gfx::DecodeBmp(picture_tools::View(stored), picture));
    EXPECT_EQ(picture.width, 37u);
    EXPECT_EQ(picture.height, 23u);
    EXPECT_EQ(picture_tools::PictureBytes(picture), *expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, BmpReference,
    testing::Values(DepthCase{"mono", "-colors 2 -compress none BMP3:", 1, 40},
                    DepthCase{"sixteen", "-colors 16 -compress none BMP3:", 4, 40},
                    DepthCase{"palette", "-colors 200 -compress none BMP3:", 8, 40},
                    DepthCase{"palette_v5_header", "-colors 200 -compress none BMP:", 8, 124},
                    DepthCase{"true_colour", "-type TrueColor -compress none BMP3:", 24, 40},
                    DepthCase{"with_alpha",
                              "-alpha set -channel A -fx 0.5+0.5*i/w +channel -define bmp3:alpha=true -compress none "
                              "BMP3:",
                              32, 40}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// A 2 x 2 one-bit file with a black and white palette: the first stored row
// is the bottom one, and row padding is four bytes.
Bytes TwoByTwo() {
  // 62 bytes are the 14-byte file header, the 40-byte info header and two 4-byte palette entries.
  // The other 8 are two rows of one pixel byte and three padding bytes.
  Bytes file(62 + 8, 0);
  file[0] = 'B';
  file[1] = 'M';
  // The fields set here are the offset of the pixel data, the info header size, the width, the
  // height and, at byte 26, the plane count. Compression stays 0, as does palette entry 0 at byte
  // 54, which is black.
  Store32(file, 10, 62);
  Store32(file, 14, 40);
  Store32(file, 18, 2);
  Store32(file, 22, 2);
  file[26] = 1;
  file[kDepthField] = 1;
  Store32(file, 58, 0x00FFFFFF);  // palette entry 1: white
  file[62] = 0x40;                // bottom row: black, white; the unused bits set stay ignored
  file[62] |= 0x3F;
  file[66] = 0x80;  // top row: white, black
  return file;
}

TEST(Bmp, StoredRowsAreBottomUpAndPaddingBitsIgnored) {
  gfx::DecodedPicture picture;
  ASSERT_TRUE(gfx::DecodeBmp(picture_tools::View(TwoByTwo()), picture));
  // The decoded picture runs top row first, so pixels 0 and 1 come from byte 66 and pixels 2 and 3
  // from byte 62.
  EXPECT_EQ(picture.pixels[0], 0xFFFFFFFFu);
  EXPECT_EQ(picture.pixels[1], 0xFF000000u);
  EXPECT_EQ(picture.pixels[2], 0xFF000000u);
  EXPECT_EQ(picture.pixels[3], 0xFFFFFFFFu);
}

TEST(Bmp, IndexPastTheUsedPaletteShowsTheFirstEntry) {
  Bytes file = TwoByTwo();
  Store32(file, 46, 1);  // one palette entry in use: index 1 is past it
  // Palette bytes are stored blue, green, red, so this value decodes to 0xFF123456. Both pixels
  // with index 0 and those with index 1 must show it.
  Store32(file, 54, 0x00123456);
  gfx::DecodedPicture picture;
  ASSERT_TRUE(gfx::DecodeBmp(picture_tools::View(file), picture));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(picture.pixels[i], 0xFF123456u);
}

TEST(Bmp, RefusesWhatItCannotDecode) {
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
  };
  const Case cases[] = {
      {"run-length compression", kCompressionField, 1},
      {"16 bits a pixel", kDepthField, 16},
      {"zero width", 18, 0},
      {"zero height", kHeightField, 0},
      {"2^30 pixels", 18, 1u << 29},
      {"width x height wraps in 32 bits", 18, 0x80000001},
      {"older, shorter header", 14, 12},
  };
  for (const Case& c : cases) {
    Bytes file = TwoByTwo();
    // Depth is a two-byte field and 16 fits its low byte. A four-byte store would run on into the
    // compression field at byte 30.
    if (c.offset == kDepthField) {
      file[c.offset] = static_cast<uint8_t>(c.value);
    } else {
      Store32(file, c.offset, c.value);
    }
    // With height 4, the width 0x80000001 gives a product of 4 in 32 bits, which looks like a tiny
    // picture. Only wider arithmetic shows the real size.
    if (c.value == 1u << 29 || c.value == 0x80000001) Store32(file, kHeightField, 4);
    EXPECT_FALSE(gfx::ReadBmpLayout(picture_tools::View(file))) << c.what;
  }
}

TEST(Bmp, EveryTruncationIsRefused) {
  const Bytes file = TwoByTwo();
  // The last row needs only its own pixel byte, not its padding.
  const size_t needed = 66 + 1;
  // The top row is stored last, at byte 66, and its two pixels fit in one byte. So 67 bytes are
  // enough, and sizes 0 to 66 must be refused.
  for (size_t size = 0; size < needed; ++size) {
    EXPECT_FALSE(gfx::ReadBmpLayout(gfx::Bytes(file.data(), size))) << size << " bytes";
  }
  EXPECT_TRUE(gfx::ReadBmpLayout(gfx::Bytes(file.data(), needed)));
}

}  // namespace
