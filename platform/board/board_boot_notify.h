// The board's notes of a UEFI boot: before the image starts and after it
// returns.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_BOOT_NOTIFY_PROTOCOL_GUID = {
    0xA33319B5, 0x8EE1, 0x45E0, {0x8C, 0x9F, 0x80, 0x9F, 0x5B, 0x09, 0x02, 0xCC}};

struct BOARD_BOOT_NOTIFY_PROTOCOL {
  EFI_STATUS(EFIAPI* BeforeBoot)();
  EFI_STATUS(EFIAPI* AfterBoot)();
};
