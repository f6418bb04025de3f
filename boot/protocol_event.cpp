#include "boot/protocol_event.h"

#include "platform/services.h"

void SignalProtocolEvent(const EFI_GUID& moment) {
  EFI_HANDLE handle = nullptr;
  // Nobody depends on the moment being heard; a failed install just means
  // no listener ran.
  if (EFI_ERROR(BootServices().InstallProtocolInterface(&handle, &moment, EFI_NATIVE_INTERFACE, nullptr))) return;
  IgnoreStatus(BootServices().UninstallProtocolInterface(handle, &moment, nullptr));
}
