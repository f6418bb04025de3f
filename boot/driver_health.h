// Driver health: repairs a controller whose driver reports it unhealthy.
#pragma once

#include "platform/uefi/device_path.h"

// Success when the controller of the path has a health driver that reports
// it healthy, after a repair when one was required.
EFI_STATUS IsControllerHealthManaged(const EFI_DEVICE_PATH_PROTOCOL* path);
