#include "update/net/dns_client.h"

#include <algorithm>

#include "platform/debug_port.h"
#include "update/net/dns_message.h"
#include "update/net/token_wait.h"

namespace {

constexpr UINT8 kTimeToLive = 64;

// Runs one token to completion or to the deadline; a token still queued at
// the deadline is cancelled before its memory goes away.
EFI_STATUS Complete(EFI_UDP4_PROTOCOL& udp, EFI_UDP4_COMPLETION_TOKEN& token, bool receive) {
  TokenWait wait;
  EFI_STATUS status = wait.Arm(kDnsWaitUnits);
  if (EFI_ERROR(status)) return status;
  token.Event = wait.Event();
  token.Status = EFI_NOT_READY;
  status = receive ? udp.Receive(&udp, &token) : udp.Transmit(&udp, &token);
  if (EFI_ERROR(status)) return status;
  while (!wait.Done() && token.Status == EFI_NOT_READY) {
    if (wait.Expired()) {
      IgnoreStatus(udp.Cancel(&udp, &token));
      return EFI_TIMEOUT;
    }
    IgnoreStatus(udp.Poll(&udp));
  }
  return token.Status;
}

}  // namespace

EFI_STATUS DnsClient::Connect(EFI_HANDLE agent, EFI_HANDLE device, const DnsEndpoints& endpoints,
                              const EFI_IP4_IPCONFIG_DATA* routes, Ipv4Address& gateway) {
  if (device == nullptr) return EFI_ABORTED;
  IgnoreStatus(child_.Destroy());
  EFI_STATUS status = child_.Create(device, EFI_UDP4_SERVICE_BINDING_PROTOCOL_GUID, EFI_UDP4_PROTOCOL_GUID, agent);
  if (EFI_ERROR(status)) {
    DebugPortLine("Open Udp4 Protocol Fail");
    return status;
  }
  auto& udp = *child_.Get<EFI_UDP4_PROTOCOL>();
  EFI_UDP4_CONFIG_DATA config = {.AcceptBroadcast = TRUE,
                                 .AcceptPromiscuous = FALSE,
                                 .AcceptAnyPort = FALSE,
                                 .AllowDuplicatePort = TRUE,
                                 .TypeOfService = 0,
                                 .TimeToLive = kTimeToLive,
                                 .DoNotFragment = FALSE,
                                 .ReceiveTimeout = 0,
                                 .TransmitTimeout = 0,
                                 .UseDefaultAddress = FALSE,
                                 .StationAddress = ToEfiAddress(endpoints.Station),
                                 .SubnetMask = ToEfiAddress(endpoints.SubnetMask),
                                 .StationPort = 0,
                                 .RemoteAddress = ToEfiAddress(endpoints.Server),
                                 .RemotePort = kDnsPort};
  status = udp.Configure(&udp, &config);
  if (EFI_ERROR(status)) {
    DebugPortLine("Configure UDP4 Instance Fail");
    return status;
  }
  if (routes != nullptr) {
    status = AddRoutes(*routes, gateway);
    if (EFI_ERROR(status)) return status;
  }
  EFI_UDP4_CONFIG_DATA chosen{};
  status = udp.GetModeData(&udp, &chosen, nullptr, nullptr, nullptr);
  session_ = {.SourceAddress = config.StationAddress,
              .SourcePort = chosen.StationPort,
              .DestinationAddress = config.RemoteAddress,
              .DestinationPort = kDnsPort};
  return status;
}

EFI_STATUS DnsClient::AddRoutes(const EFI_IP4_IPCONFIG_DATA& routes, Ipv4Address& gateway) {
  auto& udp = *child_.Get<EFI_UDP4_PROTOCOL>();
  for (UINT32 i = 0; i < routes.RouteTableSize && routes.RouteTable != nullptr; ++i) {
    EFI_IP4_ROUTE_TABLE entry = routes.RouteTable[i];
    if (IsZeroAddress(entry.GatewayAddress)) continue;
    const EFI_STATUS status = udp.Routes(&udp, FALSE, &entry.SubnetAddress, &entry.SubnetMask, &entry.GatewayAddress);
    if (EFI_ERROR(status)) {
      DebugPortLine("DNS add route table fail");
      return status;
    }
    std::copy_n(entry.GatewayAddress.Addr, 4, gateway.begin());
  }
  return EFI_SUCCESS;
}

EFI_STATUS DnsClient::Exchange(ByteSpan query, EFI_UDP4_RECEIVE_DATA*& received) {
  auto* udp = child_.Get<EFI_UDP4_PROTOCOL>();
  if (udp == nullptr) return EFI_NOT_STARTED;
  EFI_UDP4_TRANSMIT_DATA transmit = {
      .UdpSessionData = nullptr,
      .GatewayAddress = nullptr,
      .DataLength = static_cast<UINT32>(query.size()),
      .FragmentCount = 1,
      .FragmentTable = {{static_cast<UINT32>(query.size()), const_cast<UINT8*>(query.data())}}};
  EFI_UDP4_COMPLETION_TOKEN sent = {.Event = nullptr, .Status = EFI_NOT_READY, .Packet = {.TxData = &transmit}};
  EFI_STATUS status = Complete(*udp, sent, false);
  if (EFI_ERROR(status)) {
    DebugPortLine("DNSTransmit Fail");
    return status;
  }
  EFI_UDP4_COMPLETION_TOKEN reply = {.Event = nullptr, .Status = EFI_NOT_READY, .Packet = {.RxData = nullptr}};
  status = Complete(*udp, reply, true);
  if (EFI_ERROR(status)) {
    DebugPortLine("DNS Receive Fail");
    return status;
  }
  received = reply.Packet.RxData;
  return received == nullptr ? EFI_PROTOCOL_ERROR : EFI_SUCCESS;
}

EFI_STATUS DnsClient::Resolve(std::string_view host, UINT16 transactionId, Ipv4Address& address) {
  auto query = BuildDnsQuery(transactionId, host);
  if (!query) return EFI_INVALID_PARAMETER;
  EFI_UDP4_RECEIVE_DATA* received = nullptr;
  EFI_STATUS status = Exchange(query->View(), received);
  if (EFI_ERROR(status)) return status;
  // Only the first fragment is read, and only as far as both lengths allow.
  const EFI_UDP4_FRAGMENT_DATA& fragment = received->FragmentTable[0];
  const UINTN size = received->FragmentCount == 0 || fragment.FragmentBuffer == nullptr
                         ? 0
                         : std::min<UINTN>(fragment.FragmentLength, received->DataLength);
  const DnsAnswer answer =
      ParseDnsResponse(ByteSpan(static_cast<const UINT8*>(fragment.FragmentBuffer), size), query->View());
  IgnoreStatus(BootServices().SignalEvent(received->RecycleSignal));
  if (answer.Refusal != DnsRefusal::None) return kDnsResponseRefused;
  address = answer.Address;
  return EFI_SUCCESS;
}
