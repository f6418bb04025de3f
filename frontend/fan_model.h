// The fan control model: for each of the two controlled fans, five curves
// built from the board's defaults ("TavoConfig"), the user's settings
// ("Tavo"), the calibration and the detected fan type. Applying a profile
// stores it in the "Tavo" cache and programs the monitor chip at once; the
// variables themselves are stored by the normal save. The model owns the
// board records and the two live records that the pages read.
#pragma once

#include <array>
#include <span>

#include "platform/board/fan_curve.h"
#include "platform/board/monitor_registers.h"

enum class FanProfile : UINT32 { kStandard = 0, kSilent = 1, kTurbo = 2, kManual = 3, kFullSpeed = 4 };
inline constexpr UINT32 kFanProfileCount = 5;

inline constexpr UINT32 kCpuFanKey = 14;
inline constexpr UINT32 kChassisFanKey = 15;
inline constexpr UINTN kControlledFans = 2;
inline constexpr UINTN kFanVariants = 2;
// The record's variant field when the page may not switch the variant.
inline constexpr UINT32 kVariantNotSelectable = 2;
// Ten values: five temperatures, then five duties.
inline constexpr UINTN kFanCurveValues = 2 * kFanCurvePoints;
using FanCurveValues = std::array<UINT32, kFanCurveValues>;

struct FanModelState {
  FanCurveRecord board[kControlledFans][kFanVariants];
  FanCurveRecord live[kControlledFans];
  EFI_HANDLE live_handle;  // carries the CPU fan's live record
  MONITOR_REGISTERS_PROTOCOL* registers;
};
extern constinit FanModelState FanModel;

// Rebuilds every record from the variables; the status of publishing the
// CPU fan's live record. EFI_NOT_FOUND when "Tavo" or "TavoConfig" is
// missing or short: the records then hold only Full Speed.
EFI_STATUS LoadFanProfiles();
// Copies the board record of that fan and variant over its live record.
void SelectFanRecordVariant(UINT32 fanKey, UINT32 variant);
// Stores the choice in "Tavo", updates the records and programs the chip.
// Refused for an unknown fan or profile, or without a usable "Tavo".
EFI_STATUS ApplyFanSettings(UINT32 fanKey, FanProfile profile, const FanCurveValues& points, UINT32 variant,
                            bool fanOff);
// Keeps the manual curve's temperatures rising and inside [low, 75].
void ClampFanTemperaturePoints(std::span<UINT32, kFanCurvePoints> temperatures, UINT32 low);
// Writes the profile's curve of the record into the chip; `fan` is 1 or 2.
void ProgramFanCurve(MONITOR_REGISTERS_PROTOCOL& chip, UINT32 fan, const FanCurveRecord& record, FanProfile profile,
                     bool fanOff);
// The live record of a fan, or NULL for another key.
FanCurveRecord* LiveFanRecord(UINT32 fanKey);
// Forgets the published record's handle (a new boot in the host tests).
void ResetFanModel();

UINT32 DutyFromPercent(UINT32 percent);
UINT32 PercentFromDuty(UINT32 duty);
// Chart mapping of the pages, for a chart `width` x `height` pixels.
void MapFanCurvePointsToChart(std::span<UINT32, kFanCurveValues> values, UINT32 width, UINT32 height);
void MapChartPointsToFanCurve(std::span<UINT32, kFanCurveValues> values);
void MapFanCurveRecordToChart(FanCurveRecord& record);
