#include "update/net/client_protocols.h"

#include "platform/debug_port.h"
#include "platform/services.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/cable.h"
#include "update/net/client_addresses.h"

namespace {

EFI_STATUS EFIAPI CableDeviceHandles(CableProtocol*, UINTN* count, EFI_HANDLE** handles) {
  return LocateServiceHandles(EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, count, handles);
}

EFI_STATUS EFIAPI CableStart(CableProtocol* This, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* result) {
  if (This == nullptr) return EFI_INVALID_PARAMETER;
  return Cable_Init(This->ImageHandle, controller, result);
}

// The DHCP child never outlives Start, so there is nothing to stop.
EFI_STATUS EFIAPI CableStop(CableProtocol*) { return EFI_SUCCESS; }

}  // namespace

EFI_STATUS LocateServiceHandles(const EFI_GUID& binding, UINTN* count, EFI_HANDLE** handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  *count = 0;
  *handles = nullptr;
  const EFI_STATUS status = BootServices().LocateHandleBuffer(ByProtocol, &binding, nullptr, count, handles);
  if (EFI_ERROR(status)) {
    DebugPortWrite("Locate Handle Buffer = ");
    DebugPortHex(StatusValue(status));
    DebugPortLine("");
  }
  return status;
}

CableProtocol CableInterface() {
  return {.ImageHandle = nullptr, .DeviceHandle = CableDeviceHandles, .Start = CableStart, .Stop = CableStop};
}

NetClientAddresses& ClientAddresses() {
  constinit static NetClientAddresses addresses;
  return addresses;
}
