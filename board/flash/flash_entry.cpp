// The entry point of the flash driver's own image. Every firmware image
// carries it: the one in the running flash starts at boot so that the
// running version shows; the update tool starts the one of a new image.
#include "board/flash/flash_service.h"
#include "platform/debug_port.h"
#include "platform/services.h"
#include "platform/uefi/system_table.h"

extern "C" EFI_STATUS EFIAPI FlashDriverEntryPoint(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  LibraryServices = {imageHandle, systemTable, systemTable->BootServices, systemTable->RuntimeServices};
  const EFI_STATUS status = InstallFlashDriver();
  DebugPortLine(EFI_ERROR(status) ? "flash: not installed" : "flash: installed");
  return status;
}
