// The entry point of the reference board's image: it takes the firmware
// tables and installs the board's services.
#include "board/bds/bds_arch.h"
#include "platform/debug_port.h"
#include "platform/services.h"

extern "C" EFI_STATUS EFIAPI BoardEntryPoint(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  LibraryServices = {imageHandle, systemTable, systemTable->BootServices, systemTable->RuntimeServices};
  DebugPortLine("board: entry");
  const EFI_STATUS status = InstallBdsArchProtocol();
  if (EFI_ERROR(status)) DebugPortLine("board: boot-device selection not installed");
  return status;
}
