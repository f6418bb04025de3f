// The board's hardware monitor: simulated temperatures, rails and fans.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS InstallBoardSensors();
