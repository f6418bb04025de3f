// Names of boot devices and options. Only what the option model needs of
// them is here.
#pragma once

#include "platform/uefi/base.h"

// The Block I/O handle of the whole disk that a partition handle lies on;
// the handle itself when it is no partition.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE blockIoHandle);
