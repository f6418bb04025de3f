#include "gui/widgets/controls/dial_gauge.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "gui/layer.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/gauge_needle.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

class DialGaugeTest : public ControlsTest {
 protected:
  CDialGauge* MakeGauge(int32_t start, int32_t end) {
    auto* gauge = Make<CDialGauge>(root, 100, 100, 200, 200);
    StyleList style;
    style.Add32(517, static_cast<uint32_t>(start)).Add32(518, static_cast<uint32_t>(end));
    gauge->ApplyProperties(style.Head());
    return gauge;
  }
  template <typename T>
  static void SetNumber(CWidget* gauge, WidgetValueType type, T number) {
    gauge->SetValueType(type);
    PoolPtr<uint8_t> value = AllocateZeroed<uint8_t>(sizeof(T));
    std::memcpy(value.Get(), &number, sizeof(T));
    gauge->SetValue(std::move(value), sizeof(T));
  }
};

TEST(DialGaugeScale, TicksSpanTheSweepAndNeverMoreThanATurn) {
  EXPECT_EQ(GaugeTickCount(0, 270, 6), 46);
  EXPECT_EQ(GaugeTickCount(0, 360, 6), 61);
  EXPECT_EQ(GaugeTickCount(90, 90, 6), 1);
  EXPECT_EQ(GaugeTickCount(-45, 225, 6), 46);
  EXPECT_EQ(GaugeTickCount(0, 100000, 6), 61);
  EXPECT_EQ(GaugeTickCount(0, -90, 6), 0) << "an end before the start draws nothing";
  EXPECT_EQ(GaugeTickCount(0, 270, 0), 0);
}

TEST(DialGaugeScale, TheNeedleTurnsByTheShareOfNineHundred) {
  EXPECT_EQ(GaugeRotation(0, 270, 450), 225);
  EXPECT_EQ(GaugeRotation(0, 270, 0), 90);
  EXPECT_EQ(GaugeRotation(0, 270, 1800), 630) << "past the end above 900";
  EXPECT_EQ(GaugeRotation(-45, 225, 0), 45);
}

// A negative end angle was once read as about four billion degrees, and
// the tick loop of the paint never ended.
TEST_F(DialGaugeTest, ANegativeEndAngleIsMeantAndPaints) {
  CDialGauge* gauge = MakeGauge(0, -90);
  EXPECT_EQ(gauge->end_angle, -90.0F);
  SetNumber<uint16_t>(gauge, WidgetValueType::kUnsigned16, 900);
  EXPECT_EQ(gauge->Needle()->GetRotation(), 0);
  Frame();
  CDialGauge* sweeping = MakeGauge(-45, 225);
  SetNumber<uint16_t>(sweeping, WidgetValueType::kUnsigned16, 450);
  EXPECT_EQ(sweeping->Needle()->GetRotation(), 180);
  Frame();
  Snapshot("dial_gauge", 100, 100, 200, 200);
}

// The value is read at its own width: a byte is not joined to the bytes
// behind it, and a 32-bit value is not cut to 16 bits.
TEST_F(DialGaugeTest, TheValueIsReadByItsType) {
  CDialGauge* gauge = MakeGauge(0, 270);
  SetNumber<uint8_t>(gauge, WidgetValueType::kUnsigned8, 200);
  EXPECT_EQ(gauge->Needle()->GetRotation(), 150);
  EXPECT_EQ(gauge->Overlay()->GetRotation(), 150);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gauge->ValueText()->Text())), u"200");
  SetNumber<uint32_t>(gauge, WidgetValueType::kUnsigned32, 70000);
  EXPECT_EQ(gauge->Needle()->GetRotation(), 21090);
  SetNumber<int16_t>(gauge, WidgetValueType::kSigned16, -90);
  EXPECT_EQ(gauge->Needle()->GetRotation(), 63);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gauge->ValueText()->Text())), u"-90");
}

// With the start at 0 the first major tick points to 3 o'clock: from 0.1
// of the height inside the right edge, 8 pixels inwards, at mid-height.
TEST_F(DialGaugeTest, TheScaleStartsAtTheStartAngle) {
  CDialGauge* gauge = MakeGauge(0, 270);
  SetNumber<uint16_t>(gauge, WidgetValueType::kUnsigned16, 450);
  Frame();
  Snapshot("dial_gauge_0_270", 100, 100, 200, 200);
  EXPECT_EQ(ScreenPixel(100 + 176, 100 + 100), 0xFFD06515);
  EXPECT_NE(ScreenPixel(100 + 154, 100 + 46), 0xFFD06515) << "nothing between 270 and 360 degrees";
  EXPECT_EQ(ScreenPixel(100 + 100, 100 + 24), 0xFFD06515) << "the end tick at 12 o'clock";
  EXPECT_EQ(ScreenPixel(100 + 100, 100 + 176), 0xFFD06515) << "the major tick at 90 points down";
}

TEST_F(DialGaugeTest, PackPicturesShowOnceTheirPackAndIdAreKnown) {
  auto* gauge = Make<CDialGauge>(root, 100, 100, 200, 200);
  const auto* pack = reinterpret_cast<const uint8_t*>(&kBuiltInImagePack);
  StyleList style;
  style.Add32(563, 7).Add(560, std::vector<uint8_t>(pack, pack + sizeof(EFI_GUID))).Add32(562, 8);
  gauge->ApplyProperties(style.Head());
  EXPECT_TRUE(gauge->Needle()->GetImageVisible()) << "the id came first, the pack after";
  EXPECT_TRUE(gauge->Needle()->GetVisible());
  EXPECT_FALSE(gauge->Overlay()->GetVisible()) << "a needle without a picture is not drawn";
  EXPECT_FALSE(gauge->GetLayer()->GetImageVisible()) << "the face has an id but no pack";
  EXPECT_FALSE(gauge->Overlay()->GetImageVisible());
}

struct NeedleCase {
  int32_t start;
  int32_t end;
  uint16_t value;
};

class DialGaugeLookTest : public DialGaugeTest, public testing::WithParamInterface<NeedleCase> {
 protected:
  // A screen point `radius` pixels from the centre of the gauge at 100, 100,
  // along a needle turned clockwise from 12 o'clock by `degrees`.
  static std::pair<int32_t, int32_t> Along(int32_t degrees, double radius) {
    const double turn = degrees * std::numbers::pi / 180;
    return {200 + static_cast<int32_t>(std::lround(radius * std::sin(turn))),
            200 - static_cast<int32_t>(std::lround(radius * std::cos(turn)))};
  }
};

// Numbers in pure red, the value in green and the needle in blue: no red
// inside the value's box, and the needle's end where the value points.
// The value once sat right of the centre, and the numbers ran into it; the
// needle was not drawn at all without a picture.
TEST_P(DialGaugeLookTest, TheNeedlePointsAtTheValueAndNoNumberRunsIntoIt) {
  const NeedleCase& c = GetParam();
  CDialGauge* gauge = MakeGauge(c.start, c.end);
  gauge->number_color = 0xFFFF0000;
  gauge->major_tick_color = gauge->minor_tick_color = 0xFF0000FF;
  gauge->DrawnNeedle()->color = 0xFF0000FF;
  gauge->ValueText()->GetLayer()->SetForegroundColor(0xFF00FF00);
  SetNumber<uint16_t>(gauge, WidgetValueType::kUnsigned16, c.value);
  Frame();
  Snapshot("dial_gauge_" + std::to_string(c.start) + "_" + std::to_string(c.value), 100, 100, 200, 200);
  const CLayer* value = gauge->ValueText()->GetLayer();
  ASSERT_GT(value->GetWidth(), 0);
  for (int32_t x = value->GetScreenX(); x < value->GetScreenX() + value->GetWidth(); ++x) {
    for (int32_t y = value->GetScreenY(); y < value->GetScreenY() + value->GetHeight(); ++y) {
      ASSERT_EQ(ScreenPixel(x, y) & 0x00FF0000, 0U) << "a number at " << x << ", " << y;
    }
  }
  // Ticks start 20 pixels inside the edge and are 8 long: the needle ends
  // 72 pixels from the centre.
  const int32_t rotation = gauge->Needle()->GetRotation();
  const auto [tip_x, tip_y] = Along(rotation, 68);
  EXPECT_GE(ScreenPixel(tip_x, tip_y) & 0xFF, 0xC0U) << "the needle's end at " << tip_x << ", " << tip_y;
  const auto [away_x, away_y] = Along(rotation + 180, 68);
  EXPECT_LT(ScreenPixel(away_x, away_y) & 0xFF, 0x40U) << "nothing behind the pivot";
}

INSTANTIATE_TEST_SUITE_P(Gauges, DialGaugeLookTest,
                         testing::Values(NeedleCase{0, 270, 450}, NeedleCase{0, 270, 0}, NeedleCase{-45, 225, 900},
                                         NeedleCase{0, 360, 600}, NeedleCase{0, 270, 300}));

}  // namespace
