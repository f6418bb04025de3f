// Bringing the link up for the update: an address by DHCP, a PPPoE session
// or the typed fixed addresses, then the update server's address by DNS and
// the TCP connection to it.
#include <algorithm>

#include "build_settings.h"
#include "engine/format.h"
#include "platform/debug_port.h"
#include "update/connection_page.h"
#include "update/net/client_addresses.h"

namespace {

constexpr UINTN kTwoCards = 2;
// A lookup that times out is asked again of the fallback server, twice.
constexpr UINTN kDnsRetries = 2;
constexpr EFI_IPv4_ADDRESS kHostMask = {{255, 255, 255, 255}};
constexpr UINTN kDottedChars = 16;

// The attempt ends on the status frame with the failing status.
EFI_STATUS End(SessionEnd reason, EFI_STATUS status) {
  EndNetworkSession(reason);
  return status;
}

EFI_IPv4_ADDRESS ToEfi(const Ipv4Address& address) {
  EFI_IPv4_ADDRESS out{};
  std::ranges::copy(address, out.Addr);
  return out;
}

Ipv4Address FromEfi(const EFI_IPv4_ADDRESS& address) {
  Ipv4Address out{};
  std::copy_n(address.Addr, out.size(), out.begin());
  return out;
}

template <typename Interface, typename Member>
EFI_STATUS ListDevices(Interface* client, Member member, DeviceList& list) {
  list.Release();
  if (client == nullptr || member == nullptr) return EFI_NOT_READY;
  EFI_HANDLE* handles = nullptr;
  const EFI_STATUS status = member(client, &list.count, &handles);
  list.handles.Reset(handles);
  if (EFI_ERROR(status)) list.count = 0;
  return status;
}

EFI_STATUS StartCable() {
  CableProtocol* cable = Connection.cable;
  if (EFI_ERROR(ListDevices(cable, cable != nullptr ? cable->DeviceHandle : nullptr, Connection.cable_devices))) {
    return End(SessionEnd::kNoLink, EFI_NOT_FOUND);
  }
  Connection.nic = 0;
  EFI_STATUS status = cable->Start(cable, Connection.cable_devices.At(0), &Connection.route);
  if (EFI_ERROR(status) && Connection.cable_devices.count == kTwoCards) {
    ReleaseConnectionRoute();
    Connection.nic = 1;
    status = cable->Start(cable, Connection.cable_devices.At(1), &Connection.route);
  }
  if (EFI_ERROR(status)) {
    ReleaseConnectionRoute();
    return End(SessionEnd::kNoLink, status);
  }
  return EFI_SUCCESS;
}

void FillLogin(NetworkConfigRecord& config) {
  config = {};
  const auto narrow = [](const CHAR16* from, CHAR8(&to)[kLoginFieldCapacity]) {
    for (UINTN i = 0; from != nullptr && i + 1 < kLoginFieldCapacity && from[i] != 0; ++i) {
      to[i] = static_cast<CHAR8>(from[i] & 0xFF);
    }
  };
  narrow(Connection.account.Get(), config.Login_Name);
  narrow(Connection.password.Get(), config.Login_Password);
}

enum class PppoeStage : UINT8 { kInit, kDiscovery, kSession };

// One card's whole PPPoE set-up; the stage that failed, when one did.
EFI_STATUS RunPppoe(UINTN nic, EFI_IPv4_ADDRESS& local, EFI_IPv4_ADDRESS& dns, PppoeStage& stage) {
  PPPOEProtocol* pppoe = Connection.pppoe;
  if (Connection.pppoe_service != nullptr) {
    ClientRecords.release_pppoe(Connection.pppoe_service);
    Connection.pppoe_service = nullptr;
  }
  Connection.nic = nic;
  FillLogin(Connection.pppoe_config);
  stage = PppoeStage::kInit;
  EFI_STATUS status =
      pppoe->PPPOEInit(pppoe, Connection.pppoe_devices.At(nic), &Connection.pppoe_service, &Connection.pppoe_config);
  if (EFI_ERROR(status)) {
    Connection.pppoe_service = nullptr;
    return status;
  }
  stage = PppoeStage::kDiscovery;
  status = pppoe->Discovery(pppoe, Connection.pppoe_service);
  if (EFI_ERROR(status)) return status;
  stage = PppoeStage::kSession;
  return pppoe->Session(pppoe, Connection.pppoe_service, &local, &dns);
}

// PPPoE on the first card and, when there are two, on the second if the
// first fails. The typed login is wiped from the record once it is used.
EFI_STATUS StartPppoe() {
  PPPOEProtocol* pppoe = Connection.pppoe;
  if (EFI_ERROR(ListDevices(pppoe, pppoe != nullptr ? pppoe->DeviceHandle : nullptr, Connection.pppoe_devices))) {
    return End(SessionEnd::kNoLink, EFI_NOT_FOUND);
  }
  EFI_IPv4_ADDRESS local{};
  PppoeStage stage = PppoeStage::kInit;
  EFI_STATUS status = RunPppoe(0, local, Connection.dns, stage);
  if (EFI_ERROR(status) && Connection.pppoe_devices.count == kTwoCards) {
    status = RunPppoe(1, local, Connection.dns, stage);
  }
  std::ranges::fill(Connection.pppoe_config.Login_Password, CHAR8{0});
  if (EFI_ERROR(status)) return End(stage == PppoeStage::kInit ? SessionEnd::kNoLink : SessionEnd::kLinkFailed, status);
  ClientAddresses().SessionLocalAddress = FromEfi(local);
  return EFI_SUCCESS;
}

// The typed octets of one address as the HTTP client's conversion reads it.
EFI_IPv4_ADDRESS TypedAddress(UINTN address) {
  CHAR16 text[kDottedChars];
  const UINT16* octet = &Connection.octets[address * 4];
  FormatString(text, kDottedChars, u"%d.%d.%d.%d", octet[0], octet[1], octet[2], octet[3]);
  EFI_IPv4_ADDRESS out{};
  IgnoreStatus(Connection.http->HTTP_StrToIp(text, &out));
  return out;
}

void TakeFixedAddresses() {
  Connection.own = TypedAddress(0);
  Connection.mask = TypedAddress(1);
  Connection.gateway = TypedAddress(2);
  Connection.dns = TypedAddress(3);
}

// The route information of the link, or none for PPPoE's point-to-point link.
EFI_IP4_IPCONFIG_DATA* LinkRoutes() { return Connection.type == LinkType::kPppoe ? nullptr : &Connection.route; }

// The DNS end points of the link; the mask DNSInit is given.
EFI_IPv4_ADDRESS SetDnsEndpoints() {
  NetClientAddresses& addresses = ClientAddresses();
  switch (Connection.type) {
    case LinkType::kDhcp:
      addresses.DnsServerAddress = std::to_array(kFallbackDnsServer);
      addresses.DnsStationAddress = FromEfi(Connection.route.StationAddress);
      return Connection.route.SubnetMask;
    case LinkType::kPppoe:
      addresses.DnsServerAddress = FromEfi(Connection.dns);
      addresses.DnsStationAddress = addresses.SessionLocalAddress;
      return kHostMask;
    default:
      addresses.DnsServerAddress = FromEfi(Connection.dns);
      ReleaseConnectionRoute();
      Connection.fixed_route = {.SubnetAddress = {}, .SubnetMask = {}, .GatewayAddress = Connection.gateway};
      Connection.route = {.StationAddress = Connection.own,
                          .SubnetMask = Connection.mask,
                          .RouteTableSize = 1,
                          .RouteTable = &Connection.fixed_route};
      addresses.DnsStationAddress = FromEfi(Connection.own);
      return Connection.mask;
  }
}

// The server's address by DNS. A lookup that times out is asked again of
// the fallback server; any answer but success is a failure, a refused one
// included.
EFI_STATUS LookUpServer() {
  DNSProtocol* dns = Connection.dns_client;
  if (dns == nullptr || EFI_ERROR(ListDevices(dns, dns->DNSDeviceHandle, Connection.dns_devices))) {
    if (dns != nullptr) {
      IgnoreStatus(BootServices().CloseProtocol(Connection.client_handle, &DNS_PROTOCOL_GUID,
                                                LibraryServices.ImageHandle, Connection.client_handle));
      Connection.dns_client = nullptr;
    }
    return End(SessionEnd::kLinkFailed, EFI_NOT_FOUND);
  }
  const EFI_HANDLE device = Connection.dns_devices.At(Connection.nic);
  const EFI_IPv4_ADDRESS mask = SetDnsEndpoints();
  EFI_STATUS status = EFI_TIMEOUT;
  for (UINTN retry = 0; retry <= kDnsRetries; ++retry) {
    ReleaseConnectionDns();
    status = dns->DNSInit(dns, &Connection.dns_session, &mask);
    if (EFI_ERROR(status)) return End(SessionEnd::kLinkFailed, status);
    status = dns->DNSConnect(dns, device, LinkRoutes(), Connection.dns_session);
    if (EFI_ERROR(status)) return End(SessionEnd::kLinkFailed, status);
    status = dns->DNS_GetIPbyName(dns, Connection.dns_session, Connection.host.Get());
    if (status != EFI_TIMEOUT) break;
    ClientAddresses().DnsServerAddress = std::to_array(kFallbackDnsServer);
  }
  ReleaseConnectionDns();
  if (status == EFI_SUCCESS) return status;
  DebugPortLine("update: the server's name was not resolved");
  if (!EFI_ERROR(status)) status = EFI_NOT_FOUND;
  // A fixed address leaves the next step to the OK button's handler.
  if (Connection.type == LinkType::kFixed) return status;
  return End(SessionEnd::kLinkFailed, status);
}

EFI_STATUS ConnectServer() {
  HTTPProtocol* http = Connection.http;
  if (http == nullptr || EFI_ERROR(ListDevices(http, http->DeviceHandle, Connection.http_devices))) {
    return End(SessionEnd::kLinkFailed, EFI_NOT_FOUND);
  }
  EFI_IPv4_ADDRESS own = Connection.own;
  EFI_IPv4_ADDRESS mask = Connection.mask;
  if (Connection.type == LinkType::kDhcp) {
    own = Connection.route.StationAddress;
    mask = Connection.route.SubnetMask;
  } else if (Connection.type == LinkType::kPppoe) {
    own = ToEfi(ClientAddresses().SessionLocalAddress);
    IgnoreStatus(http->HTTP_StrToIp(u"255.255.255.255", &mask));
  }
  EFI_STATUS status = http->HTTPInit(http, &Connection.http_session, &own, &mask);
  if (EFI_ERROR(status)) {
    Connection.http_session = nullptr;
    return End(SessionEnd::kLinkFailed, status);
  }
  status = http->HTTPConnect(http, Connection.http_devices.At(Connection.nic), LinkRoutes(), Connection.http_session);
  if (EFI_ERROR(status)) return End(SessionEnd::kLinkFailed, status);
  http->HTTPptr = Connection.http_session;
  if (Connection.download != nullptr) Connection.download->HTTPptr = Connection.http_session;
  return EFI_SUCCESS;
}

EFI_STATUS BringUpLink() {
  switch (Connection.type) {
    case LinkType::kDhcp:
      return StartCable();
    case LinkType::kPppoe:
      return StartPppoe();
    case LinkType::kFixed:
      if (Connection.http == nullptr) return End(SessionEnd::kNoLink, EFI_NOT_READY);
      TakeFixedAddresses();
      return EFI_SUCCESS;
    case LinkType::kNone:
      break;
  }
  return EFI_INVALID_PARAMETER;
}

}  // namespace

EFI_STATUS ConnectNetwork() {
  // A session that still stands, or what an attempt left, goes first.
  const UINTN nic = Connection.nic;
  StopNetworkLink();
  Connection.nic = nic;
  if (!Connection.host) return End(SessionEnd::kNoLink, EFI_NOT_READY);
  EFI_STATUS status = BringUpLink();
  if (EFI_ERROR(status)) return status;
  status = LookUpServer();
  if (EFI_ERROR(status)) return status;
  status = ConnectServer();
  if (EFI_ERROR(status)) return status;
  Connection.established = true;
  Connection.connected_type = Connection.type;
  return EFI_SUCCESS;
}

void ReleaseConnectionDns() {
  if (Connection.dns_session != nullptr && ClientRecords.release_dns != nullptr) {
    ClientRecords.release_dns(Connection.dns_session);
  }
  Connection.dns_session = nullptr;
}

void ReleaseConnectionRoute() {
  // DHCP hands its route entry over as a pool block; a fixed address's
  // route is the state's own.
  if (Connection.route.RouteTable != &Connection.fixed_route) FreePoolBlock(Connection.route.RouteTable);
  Connection.route = {};
}
