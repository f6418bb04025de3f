// Byte access to the hardware-monitor chip's register banks, through which
// the setup programs the automatic fan control.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID MONITOR_REGISTERS_PROTOCOL_GUID = {
    0x6903637D, 0xEDB3, 0x4B98, {0xA0, 0xC3, 0xD4, 0xAC, 0x7E, 0x87, 0x8B, 0xC3}};

struct MONITOR_REGISTERS_PROTOCOL {
  EFI_STATUS(EFIAPI* Read)(UINT8 bank, UINT8 reg, UINT8* value);
  EFI_STATUS(EFIAPI* Write)(UINT8 bank, UINT8 reg, UINT8 value);
};
