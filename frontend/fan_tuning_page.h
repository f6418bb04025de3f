// What the fan tuning page's files share: its item ids and strings, its
// state, and the handlers of its rows.
#pragma once

#include "frontend/fan_tuning_parts.h"
#include "frontend/style_table.h"
#include "platform/uefi/hii.h"

namespace FanItem {
inline constexpr uint32_t kRoot = 0xA800;
inline constexpr uint32_t kFanList = 0xA806;
inline constexpr uint32_t kFanButton = 0xA809;
inline constexpr uint32_t kVariantArea = 0xA80B;
inline constexpr uint32_t kVariantToggle = 0xA80C;
inline constexpr uint32_t kChartArea = 0xA80D;
inline constexpr uint32_t kFirstProfile = 0xA811;  // in row order: Standard, Silent, Turbo, Full Speed, Manual
inline constexpr uint32_t kFanOffSwitch = 0xA816;
inline constexpr uint32_t kFanOffLabel = 0xA817;
inline constexpr uint32_t kUndo = 0xA819;
inline constexpr uint32_t kApply = 0xA848;
inline constexpr uint32_t kChart = 0xE000;
inline constexpr uint32_t kFirstHandle = 0xE001;
}  // namespace FanItem

namespace FanString {
inline constexpr EFI_STRING_ID kInstructions = 0xEB;
inline constexpr EFI_STRING_ID kTitle = 0xEC;
inline constexpr EFI_STRING_ID kOptimizeAll = 0xED;
inline constexpr EFI_STRING_ID kStandard = 0xEE;
inline constexpr EFI_STRING_ID kSilent = 0xEF;
inline constexpr EFI_STRING_ID kTurbo = 0xF0;
inline constexpr EFI_STRING_ID kFullSpeed = 0xF1;
inline constexpr EFI_STRING_ID kManual = 0xF2;
inline constexpr EFI_STRING_ID kFanOff = 0xF3;
inline constexpr EFI_STRING_ID kUndo = 0xF4;
inline constexpr EFI_STRING_ID kApply = 0xF5;
inline constexpr EFI_STRING_ID kExit = 0xF6;
inline constexpr EFI_STRING_ID kVariant = 0xF7;
inline constexpr EFI_STRING_ID kKeys = 0xF8;
inline constexpr EFI_STRING_ID kVariantOn = 0xF9;
inline constexpr EFI_STRING_ID kVariantOff = 0xFA;
inline constexpr EFI_STRING_ID kFanOffOn = 0xFB;
inline constexpr EFI_STRING_ID kFanOffNo = 0xFC;
inline constexpr EFI_STRING_ID kCpuFan = 0x10B;
inline constexpr EFI_STRING_ID kChassisFan = 0x10C;
}  // namespace FanString

// The chart's record copy, a pointer that the chart copies from.
inline constexpr uint32_t kChartRecordProperty = 361;

struct FanTuningState {
  ItemNode* nodes = nullptr;  // the table's node array, owned
  ItemNode* chart = nullptr;  // the chart shown
};
extern constinit FanTuningState FanTuning;

const StyleTableRow* FanTuningStyles();

// The chart becomes the one shown, with the controls of its fan.
void SelectFanChart(ItemNode* chart);
void OnFanButtonEvent(ItemDescriptor* descriptor);
void OnProfileSelected(ItemDescriptor* descriptor);
void OnFanChartChanged(ItemDescriptor* descriptor);
void OnVariantToggled(ItemDescriptor* descriptor);
void OnFanOffToggled(ItemDescriptor* descriptor);
void UndoFanCurve(ItemDescriptor* descriptor);
void ApplyFanCurve(ItemDescriptor* descriptor);
void OptimizeAllFans(ItemDescriptor* descriptor);
void LeaveFanTuningPage(ItemDescriptor* descriptor);
// Whether the chart's handles differ from its saved manual curve, in curve
// terms (degrees and duties).
bool ChartPointsChanged(ItemNode& chart);
