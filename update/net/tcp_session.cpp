#include "update/net/tcp_session.h"

#include "platform/debug_port.h"
#include "update/net/token_wait.h"

namespace {

constexpr UINT8 kTimeToLive = 128;
constexpr UINT32 kBufferSize = 0xFFFF;
constexpr UINT32 kSynBacklog = 5;
constexpr UINT32 kConnectionTimeoutSeconds = 15;
constexpr UINT32 kDataRetries = 12;
constexpr UINT32 kFinTimeoutSeconds = 2;
constexpr UINT32 kTimeWaitSeconds = 1;
constexpr UINT32 kKeepAliveProbes = 6;
constexpr UINT32 kKeepAliveSeconds = 7200;
constexpr UINT32 kKeepAliveIntervalSeconds = 30;

constexpr EFI_TCP4_OPTION kOptions = {.ReceiveBufferSize = kBufferSize,
                                      .SendBufferSize = kBufferSize,
                                      .MaxSynBackLog = kSynBacklog,
                                      .ConnectionTimeout = kConnectionTimeoutSeconds,
                                      .DataRetries = kDataRetries,
                                      .FinTimeout = kFinTimeoutSeconds,
                                      .TimeWaitTimeout = kTimeWaitSeconds,
                                      .KeepAliveProbes = kKeepAliveProbes,
                                      .KeepAliveTime = kKeepAliveSeconds,
                                      .KeepAliveInterval = kKeepAliveIntervalSeconds,
                                      .EnableNagle = TRUE,
                                      .EnableTimeStamp = FALSE,
                                      .EnableWindowScaling = FALSE,
                                      .EnableSelectiveAck = FALSE,
                                      .EnablePathMtuDiscovery = FALSE};

// Starts one token with `start` and polls the child until its event fires or
// the deadline passes.
template <typename Start>
EFI_STATUS Complete(EFI_TCP4_PROTOCOL& tcp, EFI_TCP4_COMPLETION_TOKEN& token, Start start) {
  TokenWait wait;
  EFI_STATUS status = wait.Arm(kTcpWaitUnits);
  if (EFI_ERROR(status)) return status;
  token.Event = wait.Event();
  token.Status = EFI_NOT_READY;
  status = start();
  if (EFI_ERROR(status)) return status;
  while (!wait.Done()) {
    if (wait.Expired()) {
      // A stack that cannot cancel this token is reset instead, which
      // flushes every token it holds.
      if (EFI_ERROR(tcp.Cancel(&tcp, &token))) IgnoreStatus(tcp.Configure(&tcp, nullptr));
      return EFI_TIMEOUT;
    }
    IgnoreStatus(tcp.Poll(&tcp));
  }
  return token.Status;
}

}  // namespace

EFI_STATUS TcpSession::Connect(EFI_HANDLE agent, EFI_HANDLE device, const TcpEndpoints& endpoints,
                               const EFI_IP4_IPCONFIG_DATA* routes) {
  if (device == nullptr) return EFI_ABORTED;
  IgnoreStatus(child_.Destroy());
  EFI_STATUS status = child_.Create(device, EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID, EFI_TCP4_PROTOCOL_GUID, agent);
  if (EFI_ERROR(status)) {
    DebugPortLine("Create Tcp Instance Fail");
    IgnoreStatus(child_.Destroy());
    return status;
  }
  auto& tcp = *child_.Get<EFI_TCP4_PROTOCOL>();
  EFI_TCP4_OPTION options = kOptions;
  EFI_TCP4_CONFIG_DATA config = {.TypeOfService = 0,
                                 .TimeToLive = kTimeToLive,
                                 .AccessPoint = {.UseDefaultAddress = FALSE,
                                                 .StationAddress = ToEfiAddress(endpoints.Station),
                                                 .SubnetMask = ToEfiAddress(endpoints.SubnetMask),
                                                 .StationPort = 0,
                                                 .RemoteAddress = ToEfiAddress(endpoints.Server),
                                                 .RemotePort = kHttpPort,
                                                 .ActiveFlag = TRUE},
                                 .ControlOption = &options};
  status = tcp.Configure(&tcp, &config);
  if (EFI_ERROR(status)) {
    DebugPortLine("Configure Instance Fail");
    return status;
  }
  if (routes != nullptr) {
    status = AddRoutes(*routes);
    if (EFI_ERROR(status)) return status;
  }
  EFI_TCP4_CONNECTION_TOKEN token{};
  status = Complete(tcp, token.CompletionToken, [&] { return tcp.Connect(&tcp, &token); });
  if (EFI_ERROR(status)) {
    DebugPortWrite("Connect to Server Fail = ");
    DebugPortHex(StatusValue(status));
    DebugPortLine("");
  }
  return status;
}

EFI_STATUS TcpSession::AddRoutes(const EFI_IP4_IPCONFIG_DATA& routes) {
  auto& tcp = *child_.Get<EFI_TCP4_PROTOCOL>();
  for (UINT32 i = 0; i < routes.RouteTableSize && routes.RouteTable != nullptr; ++i) {
    EFI_IP4_ROUTE_TABLE entry = routes.RouteTable[i];
    if (IsZeroAddress(entry.GatewayAddress)) continue;
    const EFI_STATUS status = tcp.Routes(&tcp, FALSE, &entry.SubnetAddress, &entry.SubnetMask, &entry.GatewayAddress);
    if (EFI_ERROR(status)) {
      DebugPortWrite("TCP Add Route Fail, Status = ");
      DebugPortHex(StatusValue(status));
      DebugPortLine("");
      return status;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS TcpSession::Disconnect() {
  auto* tcp = child_.Get<EFI_TCP4_PROTOCOL>();
  if (tcp == nullptr) return EFI_NOT_STARTED;
  EFI_TCP4_CLOSE_TOKEN token = {.CompletionToken = {}, .AbortOnClose = FALSE};
  const EFI_STATUS status = Complete(*tcp, token.CompletionToken, [&] { return tcp->Close(tcp, &token); });
  if (EFI_ERROR(status)) return status;
  return child_.Destroy();
}
