// Baseline JPEG files made by libjpeg's encoder, decoded here and by
// libjpeg's decoder (integer transform, simple chroma upsampling). The two
// differ in the rounding of their integer transforms and in the colour
// conversion: the red factor here is 23400 / 16384 = 1.428 against 1.402,
// and the blue one 1.764 against 1.772, which moves a channel by up to
// three levels at full chroma. So any channel of any pixel may differ by
// at most 6 levels, and the mean difference must stay below 1 level.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/decode/image_decoder.h"
#include "gfx/decode/jpeg_decode.h"
#include "tests/host/gfx/decode/reference_tools.h"

namespace {

constexpr int kChannelTolerance = 6;
constexpr double kMeanTolerance = 1.0;

struct JpegCase {
  const char* name;
  int width;
  int height;
  const char* options;  // for cjpeg
};

class JpegReference : public testing::TestWithParam<JpegCase> {};

struct Difference {
  int worst = 0;
  double mean = 0;
};

Difference Compare(const picture_tools::Bytes& actual, const picture_tools::Bytes& expected) {
  Difference difference;
  double total = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    const int delta = std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i]));
    difference.worst = std::max(difference.worst, delta);
    total += delta;
  }
  difference.mean = total / static_cast<double>(actual.size());
  return difference;
}

TEST_P(JpegReference, MatchesLibjpegWithinTolerance) {
  const JpegCase& c = GetParam();
  picture_tools::Workspace workspace;
  const std::string source = picture_tools::MakeSource(workspace, c.width, c.height);
  const std::string ppm = workspace.Path("source.ppm");
  const std::string path = workspace.Path(std::string(c.name) + ".jpg");
  ASSERT_TRUE(picture_tools::Run(std::string(NORV_CONVERT) + " " + source + " " + ppm));
  ASSERT_TRUE(picture_tools::Run(std::string(NORV_CJPEG) + " -quality 85 -baseline " + c.options + " -outfile " + path +
                                 " " + ppm));
  auto file = picture_tools::ReadFile(path);
  auto expected = picture_tools::LibjpegPixels(path);
  ASSERT_TRUE(file && expected);

  auto stream = gfx::ReadJpegMarkers(picture_tools::View(*file));
  ASSERT_TRUE(stream);
  gfx::DecodedPicture picture;
  ASSERT_TRUE(picture.Allocate(stream->frame.width, stream->frame.height));
  ASSERT_TRUE(gfx::DecodeJpegImage(*stream, picture.Target()));
  ASSERT_EQ(picture.width, static_cast<uint32_t>(c.width));
  ASSERT_EQ(picture.height, static_cast<uint32_t>(c.height));
  const picture_tools::Bytes actual = picture_tools::PictureBytes(picture);
  ASSERT_EQ(actual.size(), expected->size());
  const Difference difference = Compare(actual, *expected);
  EXPECT_LE(difference.worst, kChannelTolerance);
  EXPECT_LE(difference.mean, kMeanTolerance);
  RecordProperty("worst", difference.worst);
  std::printf("%s: worst %d, mean %.3f\n", c.name, difference.worst, difference.mean);

  // The kit's decoder runs the same core; only JFIF files without restart
  // intervals reach it.
  gfx::DecodedPicture kit;
  const bool restarts = stream->restartInterval != 0;
  EXPECT_EQ(gfx::CJpegImageDecoder().Decode(picture_tools::View(*file), kit), !restarts);
  if (!restarts) EXPECT_EQ(picture_tools::PictureBytes(kit), actual);
}

INSTANTIATE_TEST_SUITE_P(Pictures, JpegReference,
                         testing::Values(JpegCase{"full_chroma_100x50", 100, 50, "-sample 1x1"},
                                         JpegCase{"halved_chroma_100x50", 100, 50, "-sample 2x2"},
                                         JpegCase{"halved_chroma_96x50", 96, 50, "-sample 2x2"},
                                         JpegCase{"odd_17x9", 17, 9, "-sample 2x2"},
                                         JpegCase{"restarts_every_row", 61, 47, "-sample 2x2 -restart 1"},
                                         JpegCase{"restarts_every_3_mcus", 64, 40, "-sample 1x1 -restart 3b"},
                                         JpegCase{"logo_sized", 320, 200, "-sample 2x2 -optimize"}),
                         [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

TEST(JpegReferenceRefusals, ProgressiveGreyscaleAndHorizontalSubsampling) {
  picture_tools::Workspace workspace;
  const std::string ppm = workspace.Path("source.ppm");
  ASSERT_TRUE(
      picture_tools::Run(std::string(NORV_CONVERT) + " " + picture_tools::MakeSource(workspace, 32, 32) + " " + ppm));
  for (const char* options : {"-progressive", "-grayscale", "-sample 2x1", "-arithmetic"}) {
    const std::string path = workspace.Path("refused.jpg");
    ASSERT_TRUE(picture_tools::Run(std::string(NORV_CJPEG) + " " + options + " -outfile " + path + " " + ppm));
    auto file = picture_tools::ReadFile(path);
    ASSERT_TRUE(file);
    EXPECT_FALSE(gfx::ReadJpegMarkers(picture_tools::View(*file))) << options;
    EXPECT_FALSE(gfx::ReadJfifMarkers(picture_tools::View(*file))) << options;
  }
}

}  // namespace
