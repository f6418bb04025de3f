// The simulated hardware-monitor chip of the reference board: two banks of
// byte registers that the setup programs through the register-access
// protocol, and the automatic fan control they describe. Each fan's duty
// follows its programmed curve at its temperature; the fan's speed follows
// its duty. The chip is one global for the life of the image.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINTN kMonitorBanks = 3;
inline constexpr UINTN kMonitorRegisters = 256;
inline constexpr UINT32 kMonitorFans = 2;  // 1 the CPU fan, 2 the chassis fan

struct MonitorChip {
  UINT8 banks[kMonitorBanks][kMonitorRegisters];
};
extern constinit MonitorChip BoardMonitorChip;

// Power-on state: every fan at its fixed start duty.
void ResetMonitorChip();
EFI_STATUS EFIAPI ReadMonitorRegister(UINT8 bank, UINT8 reg, UINT8* value);
EFI_STATUS EFIAPI WriteMonitorRegister(UINT8 bank, UINT8 reg, UINT8 value);
// The duty (0-255) that fan 1 or 2 runs at, at a temperature in degrees.
UINT32 FanDutyAt(UINT32 fan, INT32 degrees);
// Revolutions a minute at a duty.
UINT32 FanSpeedAtDuty(UINT32 fan, UINT32 duty);
// Installs the register-access protocol.
EFI_STATUS InstallMonitorRegisters();
