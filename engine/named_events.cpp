#include "engine/named_events.h"

#include "engine/engine.h"

void SignalNamedEvent(const EFI_GUID& guid) {
  EFI_BOOT_SERVICES* boot = EngineServices.BootServices;
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(boot->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, nullptr))) return;
  IgnoreStatus(boot->UninstallProtocolInterface(handle, &guid, nullptr));
}
