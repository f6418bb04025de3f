// The decoder factory's order, and PNG decoding against ImageMagick.
#include "gfx/decode/image_decoder.h"

#include <gtest/gtest.h>

#include "tests/host/gfx/decode/reference_tools.h"

namespace {

using picture_tools::Bytes;

// Format 99 differs from the formats expected of the built-in decoders below, so seeing it proves
// that a registered factory supplied the decoder.
class CFixedDecoder final : public gfx::CImageDecoder {
 public:
  gfx::PictureFormat GetFormat() const override { return gfx::PictureFormat{99}; }
  bool Decode(gfx::Bytes, gfx::DecodedPicture&) override { return false; }
};

// A factory declines data by returning null, and the search then moves on to the next candidate.
std::unique_ptr<gfx::CImageDecoder> Decline(gfx::Bytes) { return nullptr; }
std::unique_ptr<gfx::CImageDecoder> Accept(gfx::Bytes) { return std::make_unique<CFixedDecoder>(); }

TEST(ImageDecoderFactory, ChoosesByContentInOrder) {
  const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0};
  struct Case {
    const char* what;
    Bytes data;
    std::vector<gfx::DecoderFactory> registered;
    gfx::PictureFormat format;
  };
  // The second case shows that the JPEG check needs the third byte to be FF as well: FF D8 alone
  // is not enough. The last two cases check that registered factories are tried in order, ahead of
  // the built-in choice, and that the built-in choice remains when they decline.
  const Case cases[] = {
      {"JPEG start", {0xFF, 0xD8, 0xFF, 0xE0}, {}, gfx::PictureFormat::kJpeg},
      {"FF D8 FE is not offered to the JPEG decoder", {0xFF, 0xD8, 0xFE}, {}, gfx::PictureFormat::kBmp},
      {"PNG signature", png, {}, gfx::PictureFormat::kPng},
      {"anything else falls back to BMP", {'x'}, {}, gfx::PictureFormat::kBmp},
      {"no data", {}, {}, gfx::PictureFormat::kBmp},
      {"a registered factory comes first", {0xFF, 0xD8, 0xFF}, {Decline, Accept}, gfx::PictureFormat{99}},
      {"factories that decline are passed", png, {Decline}, gfx::PictureFormat::kPng},
  };
  for (const Case& c : cases) {
    auto decoder = gfx::CreateImageDecoder(picture_tools::View(c.data), c.registered);
    // A decoder is expected even for empty data, since BMP is the fallback. The assertion also
    // guards the dereference on the next line.
    ASSERT_TRUE(decoder) << c.what;
    EXPECT_EQ(decoder->GetFormat(), c.format) << c.what;
  }
}

struct PngCase {
  const char* name;
  const char* options;  // ImageMagick options that give the colour type
  // 16-bit samples are rounded to 8 bits by libpng and by ImageMagick with
  // different formulas, which may differ by one level.
  int tolerance = 0;
};

class PngReference : public testing::TestWithParam<PngCase> {};

TEST_P(PngReference, MatchesImageMagickAndRefusesTruncation) {
  picture_tools::Workspace workspace;
  const std::string path = workspace.Path(std::string(GetParam().name) + ".png");
  // The case's options end in a format prefix such as "PNG24:", so the path must follow them with
  // no space between.
  ASSERT_TRUE(picture_tools::Run(std::string(NORV_CONVERT) + " " + picture_tools::MakeSource(workspace, 29, 19) + " " +
                                 GetParam().options + path));
  auto file = picture_tools::ReadFile(path);
  // The flag has to match the one given to PictureBytes below, because the two results are
  // compared byte by byte.
  auto expected = picture_tools::MagickPixels(path, true);
  ASSERT_TRUE(file && expected);
  auto decoder = gfx::CreateImageDecoder(picture_tools::View(*file));
  ASSERT_EQ(decoder->GetFormat(), gfx::PictureFormat::kPng);
  gfx::DecodedPicture picture;
  ASSERT_TRUE(decoder->Decode(picture_tools::View(*file), picture));
  const Bytes actual = picture_tools::PictureBytes(picture, true);
  // Equal sizes must be established first, since the loop indexes the expected bytes by the actual
  // size.
  ASSERT_EQ(actual.size(), expected->size());
  for (size_t i = 0; i < actual.size(); ++i) {
    // The tolerance is 0 except in the 16-bit case, so the other colour types must match exactly.
    ASSERT_NEAR(actual[i], (*expected)[i], GetParam().tolerance) << "byte " << i;
  }

  // Cut inside the pixel data: nothing is left behind.
  const Bytes cut(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(file->size() * 2 / 3));
  gfx::DecodedPicture partial;
  // The decoder that has just succeeded is used again, so this also shows that an earlier success
  // does not carry over into a failing call.
  EXPECT_FALSE(decoder->Decode(picture_tools::View(cut), partial));
  EXPECT_FALSE(partial.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngReference,
    testing::Values(PngCase{"rgb", "PNG24:"},
                    PngCase{"rgba_16bit", "-alpha set -channel A -fx 0.3+0.7*j/h +channel -depth 16 PNG64:", 1},
                    PngCase{"palette", "-colors 20 PNG8:"}, PngCase{"grey", "-colorspace Gray -depth 8 PNG:"},
                    PngCase{"interlaced", "-interlace PNG PNG24:"}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(ImageDecoders, FailedDecodeLeavesNoPicture) {
  // The file has the right magic bytes but ends long before a complete header.
  const Bytes notBmp = {'B', 'M', 0, 0};
  gfx::DecodedPicture picture;
  // The picture owns pixels before the call, so the checks below prove that a failed decode clears
  // an old picture and does not merely leave an empty one alone.
  ASSERT_TRUE(picture.Allocate(2, 2));
  EXPECT_FALSE(gfx::CBmpImageDecoder().Decode(picture_tools::View(notBmp), picture));
  EXPECT_FALSE(picture.pixels);
  EXPECT_EQ(picture.width, 0u);
}

}  // namespace
