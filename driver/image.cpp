// The image's entry point, as the firmware calls it. It lives in the entry
// library that driver/CMakeLists.txt names; taking its address here checks
// the signature at compile time and keeps the linker from searching for it.
#include "platform/uefi/system_table.h"

extern "C" EFI_STATUS EFIAPI ModuleEntryPoint(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable);

extern "C" constinit auto* const NorvImageEntry = &ModuleEntryPoint;
