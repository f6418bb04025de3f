// What the fan tuning page's files share. The page's widget side and the
// fan model each have their own record type, so the two halves talk in
// plain values: ten chart values (five x, then five y) and the record
// copies as bytes.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/item_tree.h"

using ChartValues = std::array<uint32_t, 10>;
inline constexpr uint32_t kManualProfile = 3;
inline constexpr uint32_t kFullSpeedProfile = 4;
inline constexpr uint32_t kNoVariantChoice = 2;
inline constexpr UINTN kFanRecordBytes = 224;

// The fan model's side.
struct FanRecordFacts {
  uint32_t profile;
  uint32_t variant;
  bool fan_off_present;
  bool fan_off;
};
FanRecordFacts LiveFanFacts(uint32_t fan_key);
// The live record with every block mapped to the page's chart, into
// `record` (kFanRecordBytes); `limited` also raises the manual block to its
// lowest temperature and duty, as a variant change does. False without one.
bool MappedLiveRecord(uint32_t fan_key, bool limited, uint8_t* record);
// The live manual block, mapped to the chart.
ChartValues MappedManualBlock(uint32_t fan_key);
void SelectVariant(uint32_t fan_key, uint32_t variant);
// The chart's handle positions back to the model, and the fan programmed.
void ApplyChartToFan(uint32_t fan_key, uint32_t profile, const ChartValues& chart, uint32_t variant, bool fan_off);
// The chart positions of the manual block of a record copy, mapped back.
ChartValues CurveOfChart(const ChartValues& chart);
// The board's fan driver is asked to optimise every fan.
void RequestFanOptimisation();

// The chart widget's side; `chart` is the chart's node.
ChartValues ChartPoints(ItemNode& chart);
ChartValues ChartSavedManual(ItemNode& chart);
void SetChartMode(ItemNode& chart, uint32_t profile);
uint32_t ChartMode(ItemNode& chart);
bool ChartChanged(ItemNode& chart);
void MarkChartChanged(ItemNode& chart);
// The handles of the chart go to these positions.
void MoveChartHandles(ItemNode& chart, const ChartValues& points);
void SaveChartPoints(ItemNode& chart);
void RestoreChartPoints(ItemNode& chart);
// The chart's record copy becomes `record`, whose manual curve the handles
// then show (kFanRecordBytes).
void LoadChartRecord(ItemNode& chart, const uint8_t* record);
struct ChartFlags {
  uint32_t variant;
  bool fan_off;
};
ChartFlags ChartFlagsOf(ItemNode& chart);
void SetChartFlags(ItemNode& chart, ChartFlags flags);
void RepaintItem(ItemNode* node);
