// A fan's temperature-to-duty curves as the setup keeps them: five blocks
// of five temperatures (degrees Celsius) and five duties (255 = full). The
// setup publishes the CPU fan's live record for the board's fan driver.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID FAN_CURVE_PROTOCOL_GUID = {
    0x668A01C6, 0x3A88, 0x4C0A, {0x91, 0x52, 0xA1, 0xB8, 0x3F, 0xB8, 0x41, 0x96}};

inline constexpr UINTN kFanCurvePoints = 5;
inline constexpr UINTN kFanCurveBlocks = 5;

// Values[0..4] are the temperatures, Values[5..9] the duties.
struct FanCurveBlock {
  UINT32 Values[2 * kFanCurvePoints];
  UINT32& Temperature(UINTN point) { return Values[point]; }
  UINT32& Duty(UINTN point) { return Values[kFanCurvePoints + point]; }
  UINT32 Temperature(UINTN point) const { return Values[point]; }
  UINT32 Duty(UINTN point) const { return Values[kFanCurvePoints + point]; }
};
static_assert(sizeof(FanCurveBlock) == 40);

// Block order in the record.
enum class FanBlock : UINT32 { kStandard = 0, kTurbo = 1, kSilent = 2, kFullSpeed = 3, kManual = 4 };

struct FanCurveRecord {
  UINT32 FanKey;   // 14 CPU fan, 15 chassis fan
  UINT32 Profile;  // 0 Standard, 1 Silent, 2 Turbo, 3 Manual, 4 Full Speed
  UINT32 Variant;  // 0 two-segment, 1 one-segment, 2 not selectable
  UINT8 FanOffPresent;
  UINT8 FanOff;
  UINT8 Reserved[2];
  FanCurveBlock Blocks[kFanCurveBlocks];
  UINT32 LowestTemperature;  // of the manual curve
  UINT32 LowestDuty;         // of the manual curve
};
static_assert(offsetof(FanCurveRecord, FanOffPresent) == 12);
static_assert(offsetof(FanCurveRecord, Blocks) == 16);
static_assert(offsetof(FanCurveRecord, LowestTemperature) == 216);
static_assert(sizeof(FanCurveRecord) == 224);
