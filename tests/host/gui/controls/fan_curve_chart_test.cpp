/*
 * Drives a fan curve chart with five draggable points through scripted pointer reports and checks
 * where the points settle. Chart x stands for temperature and chart y for duty, with y growing
 * downwards, so a smaller y is a higher duty. The fixture supplies the hint and cursor layers a
 * drag relies on, then each test adds its points, which also switches the chart to the manual
 * mode. A drag stays held until Release, so that the state in between can be checked too. Saving,
 * restoring and preset profiles go through the chart's record of curve blocks.
 */
#include "gui/widgets/controls/fan_curve_chart.h"

#include "gui/compositor.h"
#include "gui/text/hint_bubble.h"
#include "gui/text/text_element.h"
#include "gui/widgets/controls/control_properties.h"
#include "gui/widgets/controls/curve_point_layout.h"
#include "tests/host/gui/controls/controls_fixture.h"

namespace {

constexpr int32_t kPointSize = 10;
ItemDescriptor* const kItem = reinterpret_cast<ItemDescriptor*>(uintptr_t{0x2000});
// Counts activations without an argument, the report a finished drag sends. It is shared by all
// tests and reset in SetUp.
int releases = 0;
void CountRelease(ItemDescriptor*, WidgetNotifyCode code, WidgetCallbackArgument argument) {
  if (code == WidgetNotifyCode::kActivated && !argument) ++releases;
}

class FanCurveChartTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    releases = 0;
    // The compositor is global, so its hint and cursor layers are pointed at layers of this test's
    // root before the chart is made.
    CCompositor& compositor = GetCompositor();
    auto* bubble = new CHintBubble(root);
    // Gives up the reference that came with new. The bubble is still used on the next line, kept
    // by the root it was made under.
    bubble->Release();
    compositor.hint_layer = bubble->GetLayer();
    compositor.cursor_layer = AddColourLayer(root, 0, 0, 2, 2, 0xFFFFFFFF);
    chart = Make<CFanCurveChart>(root, kLeft, kTop, 495, 246);
    chart->SetCallbackContext(kItem);
    chart->SetCallback(CountRelease);
  }
  // Five points at these chart coordinates, in the manual mode.
  void AddPoints(std::array<int32_t, 5> x, std::array<int32_t, 5> y) {
    // The order of creation is the order along the curve: index 0 and 4 are the fixed ends, 1 to 3
    // the points a user may move.
    for (int i = 0; i < 5; ++i) {
      CWidget* point = Make<CWidget>(chart->GetChildLayer(), x[i], y[i], kPointSize, kPointSize);
      point->GetLayer()->SetBackgroundColor(0xFF1CECFE);
      points[i] = point->GetLayer();
    }
    // Set after all five points exist, so that the change of mode can show the inner ones.
    chart->SetMode(static_cast<int32_t>(FanProfile::kManual));
    Frame();
  }
  // Presses point i at its middle, moves the pointer by (dx, dy), holds.
  void Drag(int i, int32_t dx, int32_t dy) {
    const int32_t x = points[i]->GetScreenX() + kPointSize / 2;
    const int32_t y = points[i]->GetScreenY() + kPointSize / 2;
    Report(x, y);
    Report(x, y, true);
    // No release follows, so the hint and the held position can still be looked at.
    Report(x + dx, y + dy, true);
  }
  // Lets go where the pointer already is, so the release itself moves nothing.
  void Release() { Report(app_x(), app_y()); }
  static int32_t app_x() { return GetApplication().pointer_x; }
  static int32_t app_y() { return GetApplication().pointer_y; }

  static constexpr int32_t kLeft = 100;
  static constexpr int32_t kTop = 100;
  CFanCurveChart* chart = nullptr;
  std::array<CLayer*, 5> points{};
};

TEST_F(FanCurveChartTest, ConversionsSpanTheChart) {
  EXPECT_EQ(DutyOfY(0), 100);
  EXPECT_EQ(DutyOfY(246), 0);
  EXPECT_EQ(TemperatureOfX(495), 100);
  // 25 of 100 degrees on 495 pixels is 123.75, which becomes 124. Going back, 124 gives 25.05 and
  // so 25 again.
  EXPECT_EQ(XOfTemperature(25), 124);
  EXPECT_EQ(TemperatureOfX(124), 25);
}

TEST_F(FanCurveChartTest, OnlyTheInnerPointsShowAndOnlyInTheManualMode) {
  AddPoints({0, 100, 200, 300, 485}, {236, 150, 100, 50, 0});
  EXPECT_FALSE(points[0]->GetVisible());
  EXPECT_TRUE(points[2]->GetVisible());
  EXPECT_FALSE(points[4]->GetVisible());
  chart->SetMode(1);
  for (CLayer* point : points) EXPECT_FALSE(point->GetVisible());
  // Outside the manual mode the layout also refuses drags, besides hiding the points.
  EXPECT_EQ(chart->Layout()->draggable, 0);
}

TEST_F(FanCurveChartTest, APointDraggedOntoItsNeighbourStopsFiveDegreesAway) {
  AddPoints({0, 100, 200, 300, 485}, {236, 150, 100, 50, 0});
  // The pointer asks for x = 105, about 21 degrees. Point 1 stands at x = 100, which is 20
  // degrees, so the nearest place allowed is 25 degrees, at x = 124.
  Drag(2, -95, 0);  // onto point 1
  EXPECT_EQ(points[2]->GetX(), XOfTemperature(TemperatureOfX(100) + 5));
  // The tool-tip tells where the point is.
  CLayer* hint = GetCompositor().hint_layer;
  EXPECT_TRUE(hint->GetVisible());
  EXPECT_EQ(hint->GetScreenY(), app_y() + 32);
  auto* bubble = static_cast<CHintBubble*>(hint->GetOwner());
  // The duty comes from y = 100: 100 - 100 * 100 / 246 is 59.35, shown as 59.
  EXPECT_EQ(std::u16string(bubble->Text()->Text()), u"Temperature: 25\u00B0C\nFan Power Duty: 59%");
  Frame();
  Snapshot("fan-chart-drag", kLeft - 10, kTop - 10, 515, 300);
  Release();
  EXPECT_FALSE(hint->GetVisible());
  // The release marks the curve as changed and reports once; the moves before it do not report.
  EXPECT_EQ(chart->changed, 1);
  EXPECT_EQ(releases, 1);
}

TEST_F(FanCurveChartTest, NeighboursTooCloseForBothRulesLetTheLowerBoundWin) {
  // Points 1 and 3 stand three degrees apart: no place keeps the rules of
  // both, and the point must settle instead of swinging between them.
  AddPoints({0, 100, 107, 115, 485}, {236, 150, 100, 50, 0});
  // Point 1 is at 20 degrees and point 3 at 23. The lower rule asks for at least 25 and the upper
  // one for at most 18, so the point lands at 25, beyond its right neighbour.
  Drag(2, 5, 0);
  EXPECT_EQ(points[2]->GetX(), XOfTemperature(TemperatureOfX(100) + 5));
  // A further small move has to give the same place again.
  Report(app_x() + 3, app_y(), true);
  EXPECT_EQ(points[2]->GetX(), XOfTemperature(TemperatureOfX(100) + 5));
}

TEST_F(FanCurveChartTest, TheEndPointsBoundTheInnerOnes) {
  AddPoints({20, 100, 200, 300, 400}, {236, 150, 100, 50, 0});
  // The five-degree gap does not apply to the end points: an inner point may reach the temperature
  // of an end, but not pass it.
  Drag(1, -200, 0);  // past the first point
  EXPECT_EQ(points[1]->GetX(), XOfTemperature(TemperatureOfX(20)));
  Release();
  Drag(3, 300, 0);  // past the last point
  EXPECT_EQ(points[3]->GetX(), XOfTemperature(TemperatureOfX(400)));
}

TEST_F(FanCurveChartTest, DutyNeverFallsAsTheTemperatureRises) {
  AddPoints({0, 100, 200, 300, 485}, {236, 150, 100, 50, 0});
  // Point 1 goes from y = 150 to 70 and lifts point 2 from 100 to 70 with it. Point 3, at 50,
  // already has the higher duty and stays.
  Drag(1, 0, -80);  // point 1 above points 2 and 3
  EXPECT_EQ(points[1]->GetY(), 70);
  EXPECT_EQ(points[2]->GetY(), 70);
  EXPECT_EQ(points[3]->GetY(), 50);
  Release();
  // The other direction: lowering point 3 to 50 + 120 = 170 pulls down the points before it, which
  // were both at 70.
  Drag(3, 0, 120);  // point 3 below points 2 and 1
  EXPECT_EQ(points[3]->GetY(), 170);
  EXPECT_EQ(points[2]->GetY(), 170);
  EXPECT_EQ(points[1]->GetY(), 170);
  Release();
  // The fixed ends limit the duty instead of being pushed along: the first at y = 236, the last at
  // y = 0.
  Drag(2, 0, 300);  // below the chart and the fixed first point
  EXPECT_EQ(points[2]->GetY(), 236);
  Release();
  Drag(2, 0, -400);  // above the fixed last point
  EXPECT_EQ(points[2]->GetY(), 0);
}

TEST_F(FanCurveChartTest, PresetModesDrawTheirProfileAndHideThePoints) {
  FanCurveRecord record{};
  // The first five numbers are x and the next five y, so this profile is a flat line at y = 200.
  record.blocks[2] = {{0, 100, 200, 300, 400}, {200, 200, 200, 200, 200}};  // silent, profile 1
  StyleList list;
  list.AddPointer(static_cast<uint32_t>(ControlProperty::kFanCurveRecord), &record);
  chart->ApplyProperties(list.Head());
  AddPoints({0, 100, 200, 300, 485}, {236, 150, 100, 50, 0});
  chart->SetMode(1);
  chart->GetLayer()->Invalidate();
  Frame();
  // x = 250 lies between the profile's third and fourth points, so the line must cross this pixel.
  EXPECT_EQ(ScreenPixel(kLeft + 250, kTop + 200), 0xFFF2B700U);
  Snapshot("fan-chart-preset", kLeft - 10, kTop - 10, 515, 300);
  Drag(2, -50, 0);
  EXPECT_EQ(points[2]->GetX(), 200);  // hidden points do not move
}

TEST_F(FanCurveChartTest, SavingAndRestoringUseTheRecordsManualCurve) {
  AddPoints({0, 100, 200, 300, 485}, {236, 150, 100, 50, 0});
  chart->flat_start = 1;
  chart->SavePoints();
  // Block 4 holds the manual curve. The chart's flat_start is stored in the same record, as
  // fan_off.
  const FanCurveBlock& saved = chart->Record().blocks[4];
  EXPECT_EQ(saved.x[2], 200);
  EXPECT_EQ(saved.y[3], 50);
  EXPECT_EQ(chart->Record().fan_off, 1);
  Drag(2, 30, 20);
  Release();
  EXPECT_EQ(chart->changed, 1);
  // Brings back the saved points and clears the changed mark, so the undone drag no longer counts
  // as an edit.
  chart->RestorePoints();
  EXPECT_EQ(points[2]->GetX(), 200);
  EXPECT_EQ(points[2]->GetY(), 100);
  EXPECT_EQ(chart->changed, 0);
  std::array<int32_t, 10> values{};
  chart->GetPoints(values);
  // The five x values come first, followed by the five y values.
  EXPECT_EQ(values, (std::array<int32_t, 10>{0, 100, 200, 300, 485, 236, 150, 100, 50, 0}));
}

TEST_F(FanCurveChartTest, ExtraOrRemovedPointsStayWithinTheFiveOfTheCurve) {
  AddPoints({0, 100, 200, 300, 485}, {236, 150, 100, 50, 0});
  for (int extra = 0; extra < 8; ++extra) Make<CWidget>(chart->GetChildLayer(), 10, 10, kPointSize, kPointSize);
  // Eight more children are added, but the layout takes no more than its slots. GetPoints and
  // SavePoints below fill arrays of fixed size and rely on that limit.
  EXPECT_EQ(chart->Layout()->Count(), kCurvePointSlots);
  std::array<int32_t, 10> values{};
  chart->GetPoints(values);
  chart->SavePoints();
  chart->GetLayer()->Invalidate();
  Frame();
  chart->GetChildLayer()->RemoveChild(points[1]);
  // A removal closes the gap, so point 2 moves to index 1. The children left out earlier do not
  // fill the freed slot.
  EXPECT_EQ(chart->Layout()->Count(), kCurvePointSlots - 1);
  EXPECT_EQ(chart->Layout()->Point(1), points[2]);
  while (chart->Layout()->Count() > 3) chart->GetChildLayer()->RemoveChild(chart->Layout()->Point(0));
  chart->GetLayer()->Invalidate();
  Frame();  // no live curve from three points
}

}  // namespace
