// The operations that apply a queued package change to the live tables.
#pragma once

#include "platform/owned.h"
#include "platform/uefi/hii.h"

// The package list whose removal waits for the next change or for the end
// of a driver's callback.
extern constinit EFI_HII_HANDLE LastRemovedHandle;

// Parses a package list that appeared (or came back) and merges its pages;
// `package` may be empty, and is then read again. Its variables keep their
// stored values; the parse status is returned.
EFI_STATUS AddDynamicPackageList(EFI_HII_HANDLE handle, PoolPtr<UINT8> package, UINTN exported);
// Marks the list's pages removed and frees their controls.
EFI_STATUS RemoveDynamicPackageList(EFI_HII_HANDLE handle);
