// The firmware tables that an image receives at entry. The library anchors
// serve the runtime, the owning wrappers and the graphics kit; the engine
// keeps a set of its own (engine/engine.h) and both name the same tables.
#pragma once

#include "platform/uefi/system_table.h"

struct ServiceAnchors {
  EFI_HANDLE ImageHandle;
  EFI_SYSTEM_TABLE* SystemTable;
  EFI_BOOT_SERVICES* BootServices;
  EFI_RUNTIME_SERVICES* RuntimeServices;
};

extern constinit ServiceAnchors LibraryServices;

inline EFI_BOOT_SERVICES& BootServices() { return *LibraryServices.BootServices; }
inline EFI_RUNTIME_SERVICES& RuntimeServices() { return *LibraryServices.RuntimeServices; }
inline EFI_SYSTEM_TABLE& SystemTable() { return *LibraryServices.SystemTable; }
