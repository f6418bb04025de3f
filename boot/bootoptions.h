// Boot and driver options, their names and the drives' security. What the
// hook table registers from here is declared below.
#pragma once

#include "platform/uefi/base.h"

void RenameHardDriveBootOptions();
// Arms the prompt for locked drives; answers 0, as a password check.
UINT8 RegisterHddSecurityNotify();
