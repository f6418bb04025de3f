#include "update/net/cable.h"

#include "platform/debug_port.h"
#include "platform/uefi/dhcp4.h"
#include "update/net/net_child.h"

namespace {

constexpr UINT8 kOptionParameterRequest = 55;
constexpr UINT8 kRequestedParameters[] = {1, 3, 6};  // subnet mask, router, domain name server

// The one option the request carries: the parameters this client needs.
struct ParameterRequest {
  UINT8 OpCode = kOptionParameterRequest;
  UINT8 Length = sizeof(kRequestedParameters);
  UINT8 Data[sizeof(kRequestedParameters)] = {1, 3, 6};
};

EFI_STATUS Fail(std::string_view text, EFI_STATUS status) {
  DebugPortWrite(text);
  DebugPortHex(StatusValue(status));
  DebugPortLine("");
  return status;
}

void EFIAPI NoteCompletion(EFI_EVENT, void* context) { *static_cast<volatile BOOLEAN*>(context) = TRUE; }

UINT8 ClockSecond() {
  EFI_TIME now{};
  IgnoreStatus(RuntimeServices().GetTime(&now, nullptr));
  return now.Second;
}

// Waits for the completion flag: at most ten changes of the clock's second,
// and never longer than the same time in stalls, so a stopped clock ends too.
EFI_STATUS WaitForLease(const volatile BOOLEAN& completed) {
  UINT8 second = ClockSecond();
  UINTN changes = 0;
  for (UINTN polls = 0; !completed; ++polls) {
    const UINT8 now = ClockSecond();
    if (now != second) {
      second = now;
      ++changes;
    }
    if (changes > kDhcpClockSecondsLimit || polls >= kDhcpPollLimit) return EFI_TIMEOUT;
    IgnoreStatus(BootServices().Stall(kDhcpPollMicroseconds));
  }
  return EFI_SUCCESS;
}

EFI_STATUS RunDhcp(EFI_DHCP4_PROTOCOL& dhcp, EFI_DHCP4_MODE_DATA& mode) {
  ParameterRequest request;
  auto* option = reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(&request);
  EFI_DHCP4_CONFIG_DATA config = mode.ConfigData;
  config.OptionCount = 1;
  config.OptionList = &option;
  EFI_STATUS status = dhcp.Configure(&dhcp, &config);
  if (EFI_ERROR(status)) return Fail("Cable_Init DHCP configure fail - ", status);
  volatile BOOLEAN completed = FALSE;
  ScopedEvent event;
  status = BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, NoteCompletion, const_cast<BOOLEAN*>(&completed),
                                      event.OutParam());
  if (EFI_ERROR(status)) return Fail("Cable_Init create event fail - ", status);
  status = dhcp.Start(&dhcp, event.Get());
  if (EFI_ERROR(status)) return Fail("Cable_Init start fail - ", status);
  status = WaitForLease(completed);
  if (EFI_ERROR(status)) {
    IgnoreStatus(dhcp.Stop(&dhcp));
    return Fail("Cable_Init timeout fail - ", status);
  }
  return dhcp.GetModeData(&dhcp, &mode);
}

}  // namespace

EFI_STATUS Cable_Init(EFI_HANDLE agent, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* result) {
  if (agent == nullptr || controller == nullptr || result == nullptr) {
    DebugPortLine("Cable_Init invalid parameters!");
    return EFI_INVALID_PARAMETER;
  }
  NetChild child;
  EFI_STATUS status = child.Create(controller, EFI_DHCP4_SERVICE_BINDING_PROTOCOL_GUID, EFI_DHCP4_PROTOCOL_GUID, agent);
  if (EFI_ERROR(status)) return Fail("Cable_Init create DHCP child fail - ", status);
  auto& dhcp = *child.Get<EFI_DHCP4_PROTOCOL>();
  EFI_DHCP4_MODE_DATA mode{};
  status = dhcp.GetModeData(&dhcp, &mode);
  if (!EFI_ERROR(status) && mode.State == EFI_DHCP4_STATE::Bound) {
    DebugPortLine("Cable_Init DHCP already complete!");
  } else if (!EFI_ERROR(status)) {
    status = RunDhcp(dhcp, mode);
  }
  if (EFI_ERROR(status)) return status;
  // A completion without a lease leaves nothing to hand on.
  if (mode.State != EFI_DHCP4_STATE::Bound) return EFI_NO_MAPPING;
  auto route = AllocateZeroed<EFI_IP4_ROUTE_TABLE>();
  if (!route) return EFI_OUT_OF_RESOURCES;
  route->GatewayAddress = mode.RouterAddress;
  *result = {.StationAddress = mode.ClientAddress,
             .SubnetMask = mode.SubnetMask,
             .RouteTableSize = 1,
             .RouteTable = route.Release()};
  DebugPortLine("Cable_Init start success");
  return EFI_SUCCESS;
}
