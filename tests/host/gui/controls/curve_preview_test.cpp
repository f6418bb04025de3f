/*
 * Tests the two pictures of the curve preview by reading single pixels: a fan profile's curve
 * through five points, and a graph of samples against a full scale. Each test fills the record or
 * the samples, makes a preview of 60 pixels height at a fixed place, runs a frame and compares
 * colours. The first field of the display settings is 1 in the curve tests and 0 in the sample
 * tests.
 */
#include "gui/widgets/controls/curve_preview.h"

#include "gui/widgets/controls/control_properties.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kCurve = 0xFF1CECFE;
constexpr int32_t kLeft = 100;
constexpr int32_t kTop = 100;

class CurvePreviewTest : public ControlsTest {
 protected:
  // The record has to be filled before this call, which hands over its address and applies the
  // properties. The width property replaces the 120 given to Make, so a test that passes a small
  // count has to widen the layer again.
  CCurvePreview* MakePreview(const CurvePreviewDisplay& display, uint32_t width = 120) {
    auto* preview = Make<CCurvePreview>(root, kLeft, kTop, 120, 60);
    StyleList list;
    list.Add32(StylePropertyId::kWidth, width)
        .AddPointer(static_cast<uint32_t>(ControlProperty::kFanCurveRecord), &record)
        .AddPointer(static_cast<uint32_t>(ControlProperty::kCurveDisplay), &display)
        .Add32(static_cast<uint32_t>(ControlProperty::kCurveColor), kCurve);
    preview->ApplyProperties(list.Head());
    return preview;
  }
  static void SetBlock(FanCurveBlock& block, std::array<int32_t, 5> x, std::array<int32_t, 5> y) {
    block.x = x;
    block.y = y;
  }
  uint32_t At(int32_t x, int32_t y) { return ScreenPixel(kLeft + x, kTop + y); }

  FanCurveRecord record{};
};

TEST_F(CurvePreviewTest, ProfileCurveRunsThroughTheFivePointsOfItsProfile) {
  record.profile = static_cast<uint32_t>(FanProfile::kSilent);
  SetBlock(record.blocks[2], {10, 30, 50, 70, 90}, {50, 40, 30, 20, 10});  // silent
  SetBlock(record.blocks[1], {10, 30, 50, 70, 90}, {5, 5, 5, 5, 5});       // turbo: not drawn
  MakePreview(CurvePreviewDisplay{1, 0, 100, {}});
  Frame();
  EXPECT_EQ(At(0, 55), kCurve);    // the left edge, up from the floor
  EXPECT_EQ(At(10, 50), kCurve);   // the first point
  EXPECT_EQ(At(20, 45), kCurve);   // between the first two
  EXPECT_EQ(At(90, 10), kCurve);   // the last point
  EXPECT_EQ(At(110, 10), kCurve);  // on to the right edge
  // Turbo's points all lie at height 5, so a curve drawn from the wrong block would colour this
  // pixel.
  EXPECT_EQ(At(40, 5), kBlack);
  Snapshot("curve-preview", kLeft, kTop, 120, 60);
}

// The first value, 55, is replaced by the second, 40, so the curve runs level at 40 up to the
// second point.
TEST_F(CurvePreviewTest, TheManualCurveStartsFlatAtItsFirstDuty) {
  record.profile = static_cast<uint32_t>(FanProfile::kManual);
  SetBlock(record.blocks[4], {10, 30, 50, 70, 90}, {55, 40, 30, 20, 10});
  CCurvePreview* preview = MakePreview(CurvePreviewDisplay{1, 0, 100, {}});
  Frame();
  EXPECT_EQ(preview->Record().blocks[4].y[0], 40);
  EXPECT_EQ(At(5, 40), kCurve);
  EXPECT_EQ(At(10, 52), kBlack);
}

// Block 0 holds a curve that would cross row 45 at x 20, halfway between (10, 50) and (30, 40).
// Falling back to the first block would therefore be caught by this scan.
TEST_F(CurvePreviewTest, AProfileOutsideTheFiveDrawsOnlyTheBackground) {
  record.profile = 7;
  SetBlock(record.blocks[0], {10, 30, 50, 70, 90}, {50, 40, 30, 20, 10});
  MakePreview(CurvePreviewDisplay{1, 0, 100, {}});
  Frame();
  for (int32_t x = 0; x < 120; x += 5) EXPECT_EQ(At(x, 45), kBlack) << x;
}

TEST_F(CurvePreviewTest, SampleGraphDrawsItsSamplesAgainstTheFullScale) {
  CCurvePreview* preview = MakePreview(CurvePreviewDisplay{0, 0, 100, {}}, 4);
  ASSERT_EQ(preview->SampleCount(), 4U);
  ASSERT_EQ(preview->Samples().size(), 5U);
  std::span<uint16_t> samples = preview->Samples();
  samples[0] = 0;
  samples[1] = 100;
  samples[2] = 50;
  samples[3] = 50;
  // The width property is also the sample count; give the picture room.
  preview->GetLayer()->SetWidth(120);
  Frame();
  // Samples 2 and 3 are both 50 of 100, which is a level line at 30 of the 60 pixels.
  EXPECT_NE(At(2, 30), kBlack);  // the line at half the height
  EXPECT_EQ(At(2, 10), kBlack);
  EXPECT_EQ(At(20, 30), kBlack);  // nothing past the samples
}

// Each case lacks one of the two: a full scale of 0 with four samples, then a scale of 100 with a
// count of 0.
TEST_F(CurvePreviewTest, NoGraphWithoutAFullScaleOrWithoutSamples) {
  for (const auto& [full_scale, count] : {std::pair<uint16_t, uint32_t>{0, 4}, {100, 0}}) {
    CCurvePreview* preview = MakePreview(CurvePreviewDisplay{0, 0, full_scale, {}}, count);
    preview->GetLayer()->SetWidth(120);
    for (uint16_t& sample : preview->Samples()) sample = 50;
    Frame();
    for (int32_t x = 0; x < 8; ++x) EXPECT_EQ(At(x, 59 - x), kBlack) << x;
    // Both previews use the same place, so the first is removed before the second is drawn.
    root->RemoveChild(preview->GetLayer());
  }
}

}  // namespace
