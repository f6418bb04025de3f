// Where the fan model's settings lie in the board's variables. "Tavo" holds
// the user's choice per fan from the fan's base byte; "TavoConfig" the
// board's default curves per fan and variant and the per-point offsets of
// the Turbo and Silent curves.
#pragma once

#include "platform/uefi/base.h"

namespace fan_bytes {

// "Tavo": the fan's base, then offsets from it.
inline constexpr UINTN kFanBase[] = {0x00, 0x12};
inline constexpr UINTN kSelection = 0;  // 0 full speed, 1 by detection, 2 variant 1, 3 variant 0
inline constexpr UINTN kProfile = 1;
inline constexpr UINTN kSpeedLowLimit = 4;  // (setting + 1) x 100 RPM; 0: none
inline constexpr UINTN kTemperature3 = 5;
inline constexpr UINTN kDuty3 = 6;
inline constexpr UINTN kTemperature2 = 7;   // + variant
inline constexpr UINTN kDuty2 = 9;          // + variant
inline constexpr UINTN kTemperature1 = 11;  // + variant
inline constexpr UINTN kDuty1 = 13;         // + variant
inline constexpr UINTN kChassisFanOff = 0x21;
inline constexpr UINTN kSettingsBytes = 0x22;

inline constexpr UINT8 kSelectFullSpeed = 0;
inline constexpr UINT8 kSelectDetected = 1;
inline constexpr UINT8 kSelectVariant1 = 2;
inline constexpr UINT8 kSelectVariant0 = 3;

// "TavoConfig": five temperatures and four duties per fan and variant.
inline constexpr UINTN kDefaultsFanStride = 0x12;
inline constexpr UINTN kDefaultsVariantStride = 9;
inline constexpr UINTN kDefaultDuties = 5;  // offset of the duties in a curve
inline constexpr UINTN kTurboOffsets[] = {0x24, 0x29};
inline constexpr UINTN kSilentOffsets[] = {0x2E, 0x33};
inline constexpr UINTN kDefaultsBytes = 0x38;

}  // namespace fan_bytes
