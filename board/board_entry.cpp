// The entry point of the reference board's image: it takes the firmware
// tables, installs the board's small services, its information and monitor
// services, and its boot-device selection.
#include "board/bds/bds_arch.h"
#include "board/monitor/monitor_services.h"
#include "board/services.h"
#include "platform/debug_port.h"
#include "platform/services.h"

extern "C" EFI_STATUS EFIAPI BoardEntryPoint(EFI_HANDLE imageHandle, EFI_SYSTEM_TABLE* systemTable) {
  LibraryServices = {imageHandle, systemTable, systemTable->BootServices, systemTable->RuntimeServices};
  DebugPortLine("board: entry");
  if (EFI_ERROR(InstallBoardServices(imageHandle, systemTable))) DebugPortLine("board: services incomplete");
  IgnoreStatus(InstallMonitorServices());  // it reports on the debug port
  const EFI_STATUS status = InstallBdsArchProtocol();
  if (EFI_ERROR(status)) DebugPortLine("board: boot-device selection not installed");
  return status;
}
