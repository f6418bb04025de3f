// The fan tuning page's side of the chart widget: its mode, its record copy
// and the handles that the user drags.
#include <cstring>

#include "frontend/fan_tuning_parts.h"
#include "gui/layer.h"
#include "gui/widgets/controls/curve_point_layout.h"
#include "gui/widgets/controls/fan_curve_chart.h"

namespace {

// The type tag is what makes the cast valid. For another widget the result is null, and the
// functions below then do nothing or return a fallback.
CFanCurveChart* ChartOf(ItemNode& chart) {
  if (chart.widget == nullptr || chart.widget_type != WidgetType::kFanCurveChart) return nullptr;
  return static_cast<CFanCurveChart*>(chart.widget);
}

// An index into the record's blocks, not a profile number; Manual is 3 among the profiles.
constexpr int kManualBlock = 4;

}  // namespace

ChartValues ChartPoints(ItemNode& chart) {
  ChartValues values{};
  CFanCurveChart* widget = ChartOf(chart);
  if (widget == nullptr) return values;
  std::array<int32_t, 2 * kFanCurvePoints> points{};
  widget->GetPoints(points);
  // A negative coordinate becomes 0, since the cast would turn -1 into 4294967295.
  for (UINTN i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(std::max(points[i], 0));
  return values;
}

// Reads the curve in the widget's record copy, where ChartPoints reads the handles. Temperatures
// take places 0 to 4 and duties 5 to 9.
ChartValues ChartSavedManual(ItemNode& chart) {
  ChartValues values{};
  CFanCurveChart* widget = ChartOf(chart);
  if (widget == nullptr) return values;
  const FanCurveBlock& manual = widget->Record().blocks[kManualBlock];
  for (int i = 0; i < kFanCurvePoints; ++i) {
    values[i] = static_cast<uint32_t>(std::max(manual.x[i], 0));
    values[i + kFanCurvePoints] = static_cast<uint32_t>(std::max(manual.y[i], 0));
  }
  return values;
}

// The mode and the profile in the record copy are set together so that they agree.
void SetChartMode(ItemNode& chart, uint32_t profile) {
  if (CFanCurveChart* widget = ChartOf(chart)) {
    widget->SetMode(static_cast<int32_t>(profile));
    widget->Record().profile = profile;
  }
}

uint32_t ChartMode(ItemNode& chart) {
  CFanCurveChart* widget = ChartOf(chart);
  return widget != nullptr ? static_cast<uint32_t>(widget->mode) : kFullSpeedProfile;
}

bool ChartChanged(ItemNode& chart) {
  CFanCurveChart* widget = ChartOf(chart);
  return widget != nullptr && widget->changed != 0;
}

void MarkChartChanged(ItemNode& chart) {
  if (CFanCurveChart* widget = ChartOf(chart)) widget->changed = 1;
}

// Only the handles move; the curve in the record copy stays, so a comparison with the saved points
// still works.
void MoveChartHandles(ItemNode& chart, const ChartValues& points) {
  CFanCurveChart* widget = ChartOf(chart);
  if (widget == nullptr) return;
  CCurvePointLayout* layout = widget->Layout();
  for (int i = 0; i < layout->Count() && i < kFanCurvePoints; ++i) {
    CLayer* point = layout->Point(i);
    point->SetX(static_cast<int32_t>(points[static_cast<UINTN>(i)]));
    point->SetY(static_cast<int32_t>(points[static_cast<UINTN>(i) + kFanCurvePoints]));
  }
}

void SaveChartPoints(ItemNode& chart) {
  if (CFanCurveChart* widget = ChartOf(chart)) widget->SavePoints();
}

void RestoreChartPoints(ItemNode& chart) {
  if (CFanCurveChart* widget = ChartOf(chart)) widget->RestorePoints();
}

// The caller must supply kFanRecordBytes bytes, already mapped to chart coordinates. The record's
// variant and fan-off replace the chart's flags.
void LoadChartRecord(ItemNode& chart, const uint8_t* record) {
  CFanCurveChart* widget = ChartOf(chart);
  if (widget == nullptr) return;
  static_assert(sizeof(FanCurveRecord) == kFanRecordBytes);
  // Kept aside because the mode is switched to Manual for RestorePoints and put back afterwards.
  const int32_t mode = widget->mode;
  std::memcpy(&widget->Record(), record, kFanRecordBytes);
  widget->flat_start = widget->Record().fan_off != 0 ? 1 : 0;
  widget->mode_snapshot = static_cast<int32_t>(widget->Record().control_variant);
  // The handles show the record's manual curve; the mode stays.
  widget->mode = static_cast<int32_t>(kManualProfile);
  widget->RestorePoints();
  widget->mode = mode;
}

// The widget holds the variant in mode_snapshot and fan-off in flat_start. Without a chart the
// answer is no variant choice, which disables the switch.
ChartFlags ChartFlagsOf(ItemNode& chart) {
  CFanCurveChart* widget = ChartOf(chart);
  if (widget == nullptr) return {kNoVariantChoice, false};
  return {static_cast<uint32_t>(widget->mode_snapshot), widget->flat_start != 0};
}

// Writes the widget's fields but not its record copy, so the next LoadChartRecord replaces these
// flags.
void SetChartFlags(ItemNode& chart, ChartFlags flags) {
  CFanCurveChart* widget = ChartOf(chart);
  if (widget == nullptr) return;
  widget->mode_snapshot = static_cast<int32_t>(flags.variant);
  widget->flat_start = flags.fan_off ? 1 : 0;
}

void RepaintItem(ItemNode* node) {
  if (CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr) layer->Invalidate();
}
