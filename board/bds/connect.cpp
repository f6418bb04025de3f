// Bringing up the devices, in the order that the base firmware's drivers
// need: the root bridges first (not recursively, so that the PCI bus is
// enumerated once), then the group that makes the ACPI tables install, End
// of DXE and the SMM lock (after which drivers seal their state), and only
// then every controller. With the network stack switched off the cards
// keep their drivers but not the IPv4 stack above them.
#include "board/bds/steps.h"
#include "board/bds/variables.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/uefi/dxe_smm_ready_to_lock.h"
#include "platform/uefi/pci_root_bridge_io.h"
#include "platform/uefi/simple_network.h"
#include "platform/uefi/tcp4.h"

namespace {

constexpr EFI_GUID kNetworkStackGuid = {0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};

// The group that the base firmware's ACPI platform driver waits for: it
// installs the ACPI tables once the root bridges are connected.
constexpr EFI_GUID kRootBridgesConnectedGroup = {
    0x24A2D66F, 0xEEDD, 0x4086, {0x90, 0x42, 0xF2, 0x6E, 0x47, 0x97, 0xEE, 0x69}};

void EFIAPI IgnoreSignal(EFI_EVENT, void*) {}

void SignalGroup(const EFI_GUID& group) {
  ScopedEvent event;
  if (EFI_ERROR(BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreSignal, nullptr, &group,
                                             event.OutParam()))) {
    DebugPortLine("board: an event group could not be signalled");
    return;
  }
  IgnoreStatus(BootServices().SignalEvent(event.Get()));
}

void ConnectAll(const EFI_GUID* protocol, BOOLEAN recursive) {
  PoolPtr<EFI_HANDLE> handles;
  UINTN count = 0;
  const EFI_LOCATE_SEARCH_TYPE search = protocol == nullptr ? AllHandles : ByProtocol;
  if (EFI_ERROR(BootServices().LocateHandleBuffer(search, protocol, nullptr, &count, handles.OutParam()))) return;
  for (UINTN index = 0; index < count; ++index) {
    // A handle that no driver takes is normal.
    IgnoreStatus(BootServices().ConnectController(handles.Get()[index], nullptr, nullptr, recursive));
  }
}

void InstallSmmReadyToLock() {
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(BootServices().InstallProtocolInterface(&handle, &EFI_DXE_SMM_READY_TO_LOCK_PROTOCOL_GUID,
                                                        EFI_NATIVE_INTERFACE, nullptr))) {
    DebugPortLine("board: SMM ready-to-lock not installed");
  }
}

}  // namespace

void ApplyNetworkStackSwitch() {
  const auto stack = ReadVariable(u"NetworkStackVar", kNetworkStackGuid);
  // Only a switch that reads "off" takes the stack away; an absent one is
  // the factory's "on".
  const bool off = stack && !stack->empty() && (*stack)[0] == 0;
  if (off) {
    const HandleBuffer cards = HandleBuffer::Locate(EFI_SIMPLE_NETWORK_PROTOCOL_GUID);
    for (EFI_HANDLE card : cards.Handles()) {
      // Stops every driver that runs on the card's network interface. A
      // card's interface may be a child that goes with its parent's stack,
      // so a failure here is no failure of the switch.
      IgnoreStatus(BootServices().DisconnectController(card, nullptr, nullptr));
    }
  }
  DebugPortWrite(off ? "board: network stack off, TCP services " : "board: network stack on, TCP services ");
  DebugPortHex(HandleBuffer::Locate(EFI_TCP4_SERVICE_BINDING_PROTOCOL_GUID).Handles().size());
  DebugPortLine("");
}

void ConnectPlatform() {
  ConnectAll(&EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID, FALSE);
  SignalGroup(kRootBridgesConnectedGroup);
  SignalGroup(EFI_END_OF_DXE_EVENT_GROUP_GUID);
  InstallSmmReadyToLock();
  DebugPortLine("board: end of dxe");
  ConnectAll(nullptr, TRUE);
  ApplyNetworkStackSwitch();
  DebugPortLine("board: devices connected");
}
