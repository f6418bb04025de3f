// The driver's image entry and the set-up of the libraries it carries.
#pragma once

#include "platform/uefi/system_table.h"

// Fills the library anchors and finds the HOB list and the HII protocols;
// lookup failures are left to the engine's own lookups.
void RunLibraryConstructors(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);
void RunLibraryDestructors(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

extern "C" EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);
