// The flash driver's protocol: it checks that an image is for this board
// and fills the code flash, and writes the code flash block by block with
// a read-back of each. One instance a driver image; its state is global.
#pragma once

#include "platform/board/flash_driver.h"

// Installs the protocol on a new handle.
[[nodiscard]] EFI_STATUS InstallFlashDriver();
// The installed instance's interface, for tests.
FLASH_DRIVER_PROTOCOL& FlashDriverInterface();
