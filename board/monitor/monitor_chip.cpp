// The fan control that the chip's registers describe. Bank 0 holds, per
// fan, the mode (bit 7: follow the curve; a value below 0x80: stop below
// that temperature), the start and full temperatures, the start duty and
// the first slope; bank 2 the middle temperature and the slope added above
// it (bit 7 marks it set). Slopes are duty steps a degree in eighths. Bit 7
// of bank 0 register 0x14 + fan turns the curve on; until then the fan
// runs at its start duty.
#include "board/monitor/monitor_chip.h"

#include <algorithm>

#include "platform/board/monitor_registers.h"
#include "platform/services.h"

constinit MonitorChip BoardMonitorChip{};

namespace {

constexpr UINT8 kBank0 = 0;
constexpr UINT8 kBank2 = 2;
constexpr UINT8 kGroup0 = 0x60;
constexpr UINT8 kGroup0Stride = 8;
constexpr UINT8 kGroup2 = 0x10;
constexpr UINT8 kGroup2Stride = 16;
constexpr UINT8 kEnableBase = 0x14;
constexpr UINT8 kBit7 = 0x80;
constexpr UINT8 kSlopeBits = 0x7F;
constexpr INT32 kSignBit = 0x40;
constexpr INT32 kFullDuty = 255;
constexpr INT32 kEighths = 8;
constexpr UINT8 kPowerOnDuty = 153;  // 60 %
constexpr UINT32 kTopSpeed[kMonitorFans] = {2600, 1800};

struct FanCurve {
  UINT8 mode, start, full, startDuty, slope, middle, addedSlope;
};

FanCurve CurveOf(UINT32 fan) {
  const UINT8* b0 = &BoardMonitorChip.banks[kBank0][kGroup0 + kGroup0Stride * (fan - 1)];
  const UINT8* b2 = &BoardMonitorChip.banks[kBank2][kGroup2 + kGroup2Stride * (fan - 1)];
  return {b0[0], b0[1], b0[2], b0[3], static_cast<UINT8>(b0[4] & kSlopeBits), b2[0], b2[1]};
}

INT32 Rise(INT32 eighthsPerDegree, INT32 degrees) { return eighthsPerDegree * std::max(degrees, 0) / kEighths; }

// The added slope is a 7-bit two's complement: a second segment may be
// flatter than the first.
INT32 AddedSlope(UINT8 reg) {
  const INT32 bits = reg & kSlopeBits;
  return bits >= kSignBit ? bits - 2 * kSignBit : bits;
}

}  // namespace

void ResetMonitorChip() {
  BoardMonitorChip = {};
  for (UINT32 fan = 1; fan <= kMonitorFans; ++fan) {
    BoardMonitorChip.banks[kBank0][kGroup0 + kGroup0Stride * (fan - 1) + 3] = kPowerOnDuty;
  }
}

EFI_STATUS EFIAPI ReadMonitorRegister(UINT8 bank, UINT8 reg, UINT8* value) {
  if (bank >= kMonitorBanks || value == nullptr) return EFI_INVALID_PARAMETER;
  *value = BoardMonitorChip.banks[bank][reg];
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteMonitorRegister(UINT8 bank, UINT8 reg, UINT8 value) {
  if (bank >= kMonitorBanks) return EFI_INVALID_PARAMETER;
  BoardMonitorChip.banks[bank][reg] = value;
  return EFI_SUCCESS;
}

UINT32 FanDutyAt(UINT32 fan, INT32 degrees) {
  if (fan < 1 || fan > kMonitorFans) return 0;
  const FanCurve c = CurveOf(fan);
  const bool enabled = (BoardMonitorChip.banks[kBank0][kEnableBase + fan] & kBit7) != 0;
  if (c.startDuty == kFullDuty || !enabled) return c.startDuty;
  if ((c.mode & kBit7) == 0 && degrees < c.mode) return 0;
  if (degrees >= c.full) return kFullDuty;
  INT32 duty = c.startDuty + Rise(c.slope, degrees - c.start);
  if ((c.addedSlope & kBit7) != 0) duty += Rise(AddedSlope(c.addedSlope), degrees - c.middle);
  return static_cast<UINT32>(std::clamp(duty, static_cast<INT32>(c.startDuty), kFullDuty));
}

UINT32 FanSpeedAtDuty(UINT32 fan, UINT32 duty) {
  if (fan < 1 || fan > kMonitorFans) return 0;
  return kTopSpeed[fan - 1] * std::min<UINT32>(duty, kFullDuty) / kFullDuty;
}

EFI_STATUS InstallMonitorRegisters() {
  static constinit MONITOR_REGISTERS_PROTOCOL registers = {ReadMonitorRegister, WriteMonitorRegister};
  ResetMonitorChip();
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &MONITOR_REGISTERS_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &registers);
}
