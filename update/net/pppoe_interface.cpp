#include "update/net/pppoe_interface.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "platform/debug_port.h"

namespace {

constexpr UINT8 kServiceName[] = {'B', 'I', 'O', 'S'};
constexpr UINT16 kLcpRequestLength = 14;

// A login field read no further than its capacity, whether or not the
// consumer terminated it.
std::string_view Field(const CHAR8 (&field)[kLoginFieldCapacity]) {
  const CHAR8* end = std::find(field, field + kLoginCapacity, '\0');
  return {field, static_cast<UINTN>(end - field)};
}

EFI_STATUS EFIAPI MnpDeviceHandles(PPPOEProtocol*, UINTN* count, EFI_HANDLE** handles) {
  const EFI_STATUS status = LocateServiceHandles(EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, count, handles);
  if (EFI_ERROR(status)) DebugPortLine("Error: Locate Handle Buffer failed");
  return status;
}

EFI_STATUS EFIAPI Init(PPPOEProtocol* This, EFI_HANDLE controller, PppoeClient** service, NetworkConfigRecord* config) {
  if (controller == nullptr) return EFI_ABORTED;
  if (This == nullptr || service == nullptr || config == nullptr) return EFI_INVALID_PARAMETER;
  const PppLogin login = {.Name = Field(config->Login_Name), .Password = Field(config->Login_Password)};
  auto* client = new (std::nothrow) PppoeClient();
  if (client == nullptr) return EFI_OUT_OF_RESOURCES;
  const EFI_STATUS status = client->Init(This->ImageHandle, controller, login);
  if (EFI_ERROR(status)) {
    delete client;
    return status;
  }
  config->ServiceName = kServiceName;
  config->ServiceNameLength = sizeof(kServiceName);
  config->MRU = kPppoeMru;
  config->AccmFlag = 0;
  config->LcpRequestLength = kLcpRequestLength;
  config->MruFlag = 1;
  config->LoginNameLength = static_cast<UINT8>(login.Name.size());
  config->LoginPasswordLength = static_cast<UINT8>(login.Password.size());
  *service = client;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Discover(PPPOEProtocol*, PppoeClient* service) {
  return service == nullptr ? EFI_INVALID_PARAMETER : service->Discovery();
}

EFI_STATUS EFIAPI RunSession(PPPOEProtocol*, PppoeClient* service, EFI_IPv4_ADDRESS* local, EFI_IPv4_ADDRESS* dns) {
  if (service == nullptr || local == nullptr || dns == nullptr) return EFI_INVALID_PARAMETER;
  Ipv4Address ours{};
  Ipv4Address server{};
  const EFI_STATUS status = service->Session(ours, server);
  if (EFI_ERROR(status)) return status;
  std::ranges::copy(ours, local->Addr);
  std::ranges::copy(server, dns->Addr);
  return status;
}

EFI_STATUS EFIAPI Stop(PPPOEProtocol*, PppoeClient* service) {
  return service == nullptr ? EFI_INVALID_PARAMETER : service->Stop();
}

}  // namespace

PPPOEProtocol PppoeInterface() {
  return {.ImageHandle = nullptr,
          .Handle = nullptr,
          .DeviceHandle = MnpDeviceHandles,
          .PPPOEInit = Init,
          .Discovery = Discover,
          .Session = RunSession,
          .PPPOE_Stop = Stop};
}

void ReleasePppoeService(PppoeClient* service) { delete service; }
