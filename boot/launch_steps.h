// The steps of a launch that its files share; not for other callers.
#pragma once

#include "boot/launch.h"

struct EfiLaunchRequest {
  const EFI_DEVICE_PATH_PROTOCOL* path;
  const void* loadOptions;
  UINT32 loadOptionsSize;
  bool reportErrors;
};
// Loads and starts a UEFI image, with the short-form expansion, the health
// retry and the removable-media fallback.
EFI_STATUS LaunchEfiImage(const EfiLaunchRequest& request);
// Goes back to the graphics mode of the last logo when the mode changed.
void ReturnToLogoMode();

// LoadImage with the boot policy from our own image. An image that loaded
// but may not run (a security violation) is unloaded again: no handle is
// handed out with a failure.
EFI_STATUS LoadBootImage(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_HANDLE* image);
// The default boot file's path on a file-system handle; a new pool path.
PoolPtr<EFI_DEVICE_PATH_PROTOCOL> DefaultBootFilePath(EFI_HANDLE fileSystem);
PoolPtr<EFI_DEVICE_PATH_PROTOCOL> FilePathOnHandle(EFI_HANDLE handle, const CHAR16* fileName);
