// Loading the flash driver that a firmware file carries. The file is
// authenticated by the board's verifier before any of its code is started.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID FLASH_DRIVER_PROTOCOL_GUID = {
    0x87D4C966, 0x0B3D, 0x486B, {0x8D, 0x53, 0xE5, 0xD1, 0xC9, 0xD8, 0x2E, 0x40}};

// Finds the flash driver in the file, has the whole file authenticated,
// removes driver instances of an earlier attempt and starts the new one.
// A refused or unverifiable file gives EFI_SECURITY_VIOLATION.
[[nodiscard]] EFI_STATUS LoadFlashDriverFromImage(const void* data, UINTN size);
