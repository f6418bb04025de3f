// What the dashboard's files share: the strings of its texts, the readouts
// that its ticks refresh, its style table, and the steps of its build that
// live beside the parts they serve.
#pragma once

#include <array>

#include "frontend/item_tree.h"
#include "frontend/style_table.h"
#include "platform/uefi/hii.h"

namespace DashString {
inline constexpr EFI_STRING_ID kModel = 0x117;
inline constexpr EFI_STRING_ID kProcessor = 0x118;
inline constexpr EFI_STRING_ID kSpeedPrefix = 0x119;
inline constexpr EFI_STRING_ID kSpeedLine = 0x11A;
inline constexpr EFI_STRING_ID kMemoryPrefix = 0x11B;
inline constexpr EFI_STRING_ID kMemoryLine = 0x11C;
inline constexpr EFI_STRING_ID kCpuTemperature = 0x11D;
inline constexpr EFI_STRING_ID kCpuTemperatureValue = 0x11E;
inline constexpr EFI_STRING_ID kInformation = 0x11F;
inline constexpr EFI_STRING_ID kCoreVoltage = 0x120;
inline constexpr EFI_STRING_ID kCoreVoltageValue = 0x121;
inline constexpr EFI_STRING_ID kBoardTemperature = 0x122;
inline constexpr EFI_STRING_ID kBoardTemperatureValue = 0x123;
inline constexpr EFI_STRING_ID kDramStatus = 0x124;
inline constexpr EFI_STRING_ID kDimmLine = 0x126;  // every second id, eight slots
inline constexpr EFI_STRING_ID kSataInformation = 0x135;
inline constexpr EFI_STRING_ID kSataLine = 0x137;  // every second id, four ports
inline constexpr EFI_STRING_ID kTitle = 0x13E;
inline constexpr EFI_STRING_ID kBrand = 0x13F;
inline constexpr EFI_STRING_ID kKeys = 0x140;
inline constexpr EFI_STRING_ID kFanProfile = 0x141;
inline constexpr EFI_STRING_ID kCpuFanCurve = 0x142;
inline constexpr EFI_STRING_ID kFanTuning = 0x143;
inline constexpr EFI_STRING_ID kTuning = 0x144;
inline constexpr EFI_STRING_ID kTuningHelp = 0x145;
inline constexpr EFI_STRING_ID kPrevious = 0x146;
inline constexpr EFI_STRING_ID kNext = 0x147;
inline constexpr EFI_STRING_ID kBootPriority = 0x148;
inline constexpr EFI_STRING_ID kBootPriorityHelp = 0x149;
inline constexpr EFI_STRING_ID kSwitchAll = 0x14A;
inline constexpr EFI_STRING_ID kBootMenu = 0x14B;
inline constexpr EFI_STRING_ID kDefault = 0x14C;
inline constexpr EFI_STRING_ID kSaveAndExit = 0x14D;
inline constexpr EFI_STRING_ID kAdvancedMode = 0x14E;
inline constexpr EFI_STRING_ID kCpuFan = 0x153;
inline constexpr EFI_STRING_ID kCpuFanValue = 0x154;
inline constexpr EFI_STRING_ID kChassisFan = 0x155;
inline constexpr EFI_STRING_ID kChassisFanValue = 0x156;
inline constexpr EFI_STRING_ID kFirstChoiceName = 0x172;  // four choices
}  // namespace DashString

inline constexpr UINTN kDimmLines = 8;
inline constexpr UINTN kSataLines = 4;

// A readout that the ticks refresh in turn: an information item, its label
// and the string its value goes to. The first two are the fan lines.
struct DashboardReadout {
  INT32 item;
  EFI_STRING_ID label;
  EFI_STRING_ID value;
};
inline constexpr std::array<DashboardReadout, 4> kDashboardReadouts = {{
    {16, DashString::kCpuFan, DashString::kCpuFanValue},
    {17, DashString::kChassisFan, DashString::kChassisFanValue},
    {5, DashString::kCoreVoltage, DashString::kCoreVoltageValue},
    {7, DashString::kBoardTemperature, DashString::kBoardTemperatureValue},
}};
inline constexpr INT32 kFirstFanItem = 16;
inline constexpr UINTN kCachedFanItems = 6;  // items 16..21

const StyleTableRow* DashboardStyles();
// Hangs the display records on the two previews and the fan curve on the
// fan preview.
void AttachPreviewRecords(ItemNode* root);
// Frees the boot priority rows.
void ReleaseBootPriorityEntries();
// The tick position, the fan-speed cache, the tuning state and the flags
// go back to their state at load.
void ForgetDashboardState();
// Every readout at once, as the page comes on screen; the ticks then
// refresh them one at a time.
void RefreshAllReadouts();
// The raw reading of fan item 16..21 from the last refresh.
UINT64 CachedFanSpeed(INT32 item);
// The fan preview's widget takes a new record (224 bytes) and repaints.
void LoadFanPreviewRecord(const void* record, UINTN size);
void ForgetTuningState();
