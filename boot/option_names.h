// Names of boot devices and options. Only what the option model needs of
// them is here.
#pragma once

#include "platform/uefi/base.h"

// The Block I/O handle of the whole disk that a partition handle lies on;
// the handle itself when it is no partition.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE blockIoHandle);
// The text of the place of a device (port, channel, slot) from the last
// messaging node of its path that has one; a new pool string, or NULL.
CHAR16* GetDevicePathLocationName(EFI_HANDLE device);
