// The fan tuning page's side of the fan model: record copies mapped to the
// page's chart, and the chart's points applied to the fan.
#include <algorithm>
#include <cstring>

#include "frontend/dashboard.h"
#include "frontend/fan_model.h"
#include "frontend/fan_tuning_parts.h"
#include "platform/owned.h"
#include "platform/uefi/system_table.h"

namespace {

constexpr EFI_GUID kFanOptimisationRequestGuid = {
    0x11E1E16E, 0x6536, 0x45B2, {0xB4, 0xBD, 0x1B, 0xD9, 0x2C, 0x05, 0x16, 0xDC}};
constexpr UINT32 kFullDuty = 255;
static_assert(sizeof(FanCurveRecord) == kFanRecordBytes);

FanCurveValues Values(const ChartValues& chart) {
  FanCurveValues values{};
  std::ranges::copy(chart, values.begin());
  return values;
}

ChartValues Chart(const FanCurveValues& values) {
  ChartValues chart{};
  std::ranges::copy(values, chart.begin());
  return chart;
}

// The manual block as a variant change leaves it: no point below the
// lowest temperature or duty, and the last at full duty.
void LimitManualBlock(FanCurveRecord& record) {
  FanCurveBlock& manual = record.Blocks[static_cast<UINTN>(FanBlock::kManual)];
  for (UINTN i = 0; i < kFanCurvePoints; ++i) {
    manual.Temperature(i) = std::max(manual.Temperature(i), record.LowestTemperature);
    manual.Duty(i) = std::max(manual.Duty(i), record.LowestDuty);
  }
  manual.Duty(kFanCurvePoints - 1) = kFullDuty;
}

}  // namespace

FanRecordFacts LiveFanFacts(uint32_t fan_key) {
  const FanCurveRecord* live = LiveFanRecord(fan_key);
  if (live == nullptr) return {kFullSpeedProfile, kNoVariantChoice, false, false};
  return {live->Profile, live->Variant, live->FanOffPresent != 0, live->FanOff != 0};
}

bool MappedLiveRecord(uint32_t fan_key, bool limited, uint8_t* record) {
  const FanCurveRecord* live = LiveFanRecord(fan_key);
  if (live == nullptr) return false;
  FanCurveRecord copy = *live;
  if (limited) LimitManualBlock(copy);
  MapFanCurveRecordToChart(copy);
  std::memcpy(record, &copy, sizeof(copy));
  return true;
}

ChartValues MappedManualBlock(uint32_t fan_key) {
  const FanCurveRecord* live = LiveFanRecord(fan_key);
  if (live == nullptr) return {};
  FanCurveValues values{};
  std::ranges::copy(live->Blocks[static_cast<UINTN>(FanBlock::kManual)].Values, values.begin());
  constexpr UINT32 kChartWidth = 495, kChartHeight = 246;
  MapFanCurvePointsToChart(values, kChartWidth, kChartHeight);
  return Chart(values);
}

void SelectVariant(uint32_t fan_key, uint32_t variant) { SelectFanRecordVariant(fan_key, variant); }

ChartValues CurveOfChart(const ChartValues& chart) {
  FanCurveValues values = Values(chart);
  MapChartPointsToFanCurve(values);
  return Chart(values);
}

void ApplyChartToFan(uint32_t fan_key, uint32_t profile, const ChartValues& chart, uint32_t variant, bool fan_off) {
  if (profile > kFullSpeedProfile) return;
  const FanCurveValues points = Values(CurveOfChart(chart));
  IgnoreStatus(ApplyFanSettings(fan_key, static_cast<FanProfile>(profile), points, variant, fan_off));
  RefreshDashboardFanPreview();
}

void RequestFanOptimisation() {
  // An empty interface on a new handle is the whole request.
  EFI_HANDLE handle = nullptr;
  IgnoreStatus(
      BootServices().InstallProtocolInterface(&handle, &kFanOptimisationRequestGuid, EFI_NATIVE_INTERFACE, nullptr));
}
