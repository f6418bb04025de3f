// The firmware version records of the reference board; record 18 is the
// version text of the build settings.
#pragma once

#include "platform/board/firmware_version.h"

// Installs the protocol on a new handle. The records are constant data.
EFI_STATUS InstallFirmwareVersion();
