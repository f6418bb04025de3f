#include "update/net/dns_interface.h"

#include <algorithm>
#include <new>

#include "build_settings.h"
#include "platform/debug_port.h"
#include "update/net/client_addresses.h"
#include "update/net/time_random.h"

namespace {

// The longest name a query can carry, and one more to tell a longer one.
constexpr UINTN kHostNameLimit = 255;

std::string_view Bounded(const CHAR8* text) {
  UINTN length = 0;
  while (length <= kHostNameLimit && text[length] != '\0') ++length;
  return {text, length};
}

EFI_STATUS EFIAPI UdpDeviceHandles(DNSProtocol*, UINTN* count, EFI_HANDLE** handles) {
  const EFI_STATUS status = LocateServiceHandles(EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID, count, handles);
  if (EFI_ERROR(status)) DebugPortLine("DNS : Locate Handle Buffer failed");
  return status;
}

EFI_STATUS EFIAPI Init(DNSProtocol* This, DnsSession** instance, const EFI_IPv4_ADDRESS* mask) {
  if (This == nullptr || instance == nullptr || mask == nullptr) return EFI_INVALID_PARAMETER;
  auto* session = new (std::nothrow) DnsSession{};
  if (session == nullptr) return EFI_OUT_OF_RESOURCES;
  const NetClientAddresses& addresses = ClientAddresses();
  session->Endpoints.Station = addresses.DnsStationAddress;
  session->Endpoints.Server = addresses.DnsServerAddress;
  std::copy_n(mask->Addr, 4, session->Endpoints.SubnetMask.begin());
  session->ImageHandle = This->ImageHandle;
  *instance = session;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Connect(DNSProtocol*, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* routes, DnsSession* instance) {
  if (instance == nullptr) return EFI_INVALID_PARAMETER;
  NetClientAddresses& addresses = ClientAddresses();
  if (device != nullptr) addresses.NetDeviceHandle = device;
  return instance->Client.Connect(instance->ImageHandle, device, instance->Endpoints, routes, addresses.GatewayAddress);
}

EFI_STATUS Lookup(DnsSession& instance, std::string_view host) {
  Ipv4Address found{};
  const auto transaction = static_cast<UINT16>(GetTimeBasedRandom());
  const EFI_STATUS status = instance.Client.Resolve(host, transaction, found);
  if (status == EFI_SUCCESS) ClientAddresses().ResolvedServerAddress = found;
  return status;
}

EFI_STATUS EFIAPI GetIPbyName(DNSProtocol*, DnsSession* instance, const CHAR8* host) {
  if (instance == nullptr || host == nullptr) return EFI_INVALID_PARAMETER;
  return Lookup(*instance, Bounded(host));
}

EFI_STATUS EFIAPI GetIdxIPbyName(DNSProtocol*, DnsSession* instance) {
  if (instance == nullptr) return EFI_INVALID_PARAMETER;
  return Lookup(*instance, kUpdateHostName);
}

}  // namespace

DNSProtocol DnsInterface() {
  return {.ImageHandle = nullptr,
          .Handle = nullptr,
          .DNSDeviceHandle = UdpDeviceHandles,
          .DNSInit = Init,
          .DNSConnect = Connect,
          .DNS_GetIPbyName = GetIPbyName,
          .DNS_GetIdxIPbyName = GetIdxIPbyName};
}

void ReleaseDnsSession(DnsSession* instance) { delete instance; }
