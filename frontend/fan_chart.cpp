// The fan curves as chart pixels and back. Temperatures run 0-100 degrees
// across the chart, duties 0-100 % up it; halves round up.
#include <algorithm>

#include "frontend/fan_model.h"

namespace {

constexpr UINT32 kPageChartWidth = 495;
constexpr UINT32 kPageChartHeight = 246;
constexpr UINT32 kScale = 100;
constexpr UINT32 kFullDuty = 255;

// trunc(numerator / denominator + 0.5) for non-negative values.
UINT32 Rounded(UINT64 numerator, UINT64 denominator) {
  // Doubling both sides adds the half without fractions: 14850 / 100 gives (29700 + 100) / 200 =
  // 149.
  return static_cast<UINT32>((2 * numerator + denominator) / (2 * denominator));
}

}  // namespace

// Converts in place; the first half holds temperatures, the second duties.
void MapFanCurvePointsToChart(std::span<UINT32, kFanCurveValues> values, UINT32 width, UINT32 height) {
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    values[i] = Rounded(UINT64{width} * values[i], kScale);
    const UINT32 percent = std::min(PercentFromDuty(std::min(values[kFanCurvePoints + i], kFullDuty)), kScale);
    // Chart rows count downwards, so full duty lands on 0 and 50 % of 246 rows on 123.
    values[kFanCurvePoints + i] = Rounded(UINT64{height} * (kScale - percent), kScale);
  }
}

void MapChartPointsToFanCurve(std::span<UINT32, kFanCurveValues> values) {
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    values[i] = Rounded(UINT64{values[i]} * kScale, kPageChartWidth);
    // A point below the chart would make the unsigned subtraction wrap; clamped, it means zero
    // duty.
    const UINT32 y = std::min(values[kFanCurvePoints + i], kPageChartHeight);
    values[kFanCurvePoints + i] = DutyFromPercent(Rounded(UINT64{kPageChartHeight - y} * kScale, kPageChartHeight));
  }
}

void MapFanCurveRecordToChart(FanCurveRecord& record) {
  for (FanCurveBlock& block : record.Blocks) {
    // Uses the same size as MapChartPointsToFanCurve, which the way back depends on.
    MapFanCurvePointsToChart(std::span<UINT32, kFanCurveValues>(block.Values), kPageChartWidth, kPageChartHeight);
  }
}
