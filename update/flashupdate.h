// Loading the flash driver that a firmware file carries. The file is
// authenticated by the board's verifier before any of its code is started.
#pragma once

#include "platform/board/flash_driver.h"

// Finds the flash driver in the file, has the whole file authenticated,
// removes driver instances of an earlier attempt and starts the new one.
// A refused or unverifiable file gives EFI_SECURITY_VIOLATION.
[[nodiscard]] EFI_STATUS LoadFlashDriverFromImage(const void* data, UINTN size);

// Asks the started driver whether it accepts the image: `accepted` when it
// does, EFI_UNSUPPORTED when it does not.
[[nodiscard]] EFI_STATUS CheckFirmwareImage(const void* image, EFI_STATUS accepted, FLASH_DRIVER_PROTOCOL& driver);
