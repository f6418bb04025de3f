#include "update/net/http_client.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "platform/debug_port.h"
#include "update/download.h"
#include "update/net/client_addresses.h"
#include "update/net/configure_ip.h"
#include "update/net/http_text.h"
#include "update/net/https_get.h"

namespace {

Ipv4Address FromEfi(const EFI_IPv4_ADDRESS& address) {
  Ipv4Address out{};
  std::copy_n(address.Addr, out.size(), out.begin());
  return out;
}

// A text from the consumer, read no further than the longest it may be; one
// without a terminator there is refused by the URL builder as too long.
std::string_view Bounded(const CHAR8* text) {
  if (text == nullptr) return {};
  UINTN length = 0;
  while (length <= kUrlCapacity && text[length] != '\0') ++length;
  return {text, length};
}

void LogAddress(const char* label, const Ipv4Address& address) {
  DebugPortWrite(label);
  DebugPortLine(FormatAddress(address).data());
}

EFI_STATUS EFIAPI TcpDeviceHandles(HTTPProtocol*, UINTN* count, EFI_HANDLE** handles) {
  return LocateServiceHandles(EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID, count, handles);
}

EFI_STATUS EFIAPI StrToIp(const CHAR16* text, EFI_IPv4_ADDRESS* address) {
  Ipv4Address parsed{};
  if (address != nullptr) std::copy_n(address->Addr, parsed.size(), parsed.begin());
  const EFI_STATUS status = HTTP_StrToIp(text, &parsed);
  if (address != nullptr) std::ranges::copy(parsed, address->Addr);
  return status;
}

EFI_STATUS EFIAPI Init(HTTPProtocol* This, HttpSession** instance, const EFI_IPv4_ADDRESS* station,
                       const EFI_IPv4_ADDRESS* mask) {
  if (This == nullptr || instance == nullptr || station == nullptr || mask == nullptr) return EFI_INVALID_PARAMETER;
  auto* session = new (std::nothrow) HttpSession{};
  if (session == nullptr) {
    DebugPortLine("Allocate memory fail");
    return EFI_OUT_OF_RESOURCES;
  }
  session->Endpoints.Station = FromEfi(*station);
  session->Endpoints.SubnetMask = FromEfi(*mask);
  session->ImageHandle = This->ImageHandle;
  session->Handle = This->Handle;
  const Ipv4Address& gateway = ClientAddresses().GatewayAddress;
  LogAddress("HTTP station ", session->Endpoints.Station);
  LogAddress("HTTP subnet mask ", session->Endpoints.SubnetMask);
  LogAddress("HTTP gateway ", gateway);
  // The transport may already have an address; the client connects anyway.
  IgnoreStatus(ConfigureIP(session->Endpoints.Station, session->Endpoints.SubnetMask, gateway));
  *instance = session;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Connect(HTTPProtocol* This, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* routes, HttpSession* instance) {
  if (device == nullptr) return EFI_ABORTED;
  if (This == nullptr || instance == nullptr) return EFI_INVALID_PARAMETER;
  NetClientAddresses& addresses = ClientAddresses();
  instance->RouteInfo = routes;
  addresses.NetDeviceHandle = device;
  instance->Endpoints.Server = addresses.ResolvedServerAddress;
  return instance->Tcp.Connect(instance->ImageHandle, device, instance->Endpoints, routes);
}

EFI_STATUS EFIAPI GetIdx(HTTPProtocol*, HttpSession* instance, const CHAR8* host, const CHAR8* path) {
  if (instance == nullptr || host == nullptr || path == nullptr) return EFI_INVALID_PARAMETER;
  return HTTP_GetIdx(*instance, ClientAddresses().ResolvedServerAddress, Bounded(host), Bounded(path));
}

EFI_STATUS EFIAPI Disconnect(HTTPProtocol*, HttpSession* instance) {
  if (instance == nullptr) return EFI_INVALID_PARAMETER;
  return instance->Tcp.Disconnect();
}

}  // namespace

HTTPProtocol HttpInterface() {
  return {.ImageHandle = nullptr,
          .Handle = nullptr,
          .HTTPptr = nullptr,
          .DeviceHandle = TcpDeviceHandles,
          .HTTP_StrToIp = StrToIp,
          .HTTPInit = Init,
          .HTTPConnect = Connect,
          .HTTP_GetIdx = GetIdx,
          .Reserved = nullptr,
          .HTTP_Disconnect = Disconnect,
          .DownloadFileName = DownloadFileName};
}

void ReleaseHttpSession(HttpSession* instance) { delete instance; }
