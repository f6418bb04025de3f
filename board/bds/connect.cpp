// Bringing up the devices, in the order that the base firmware's drivers
// need: the root bridges first (not recursively, so that the PCI bus is
// enumerated once), then the group that makes the ACPI tables install, End
// of DXE and the SMM lock (after which drivers seal their state), and only
// then every controller.
#include "board/bds/steps.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/uefi/dxe_smm_ready_to_lock.h"
#include "platform/uefi/pci_root_bridge_io.h"

namespace {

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

void ConnectPlatform() {
  ConnectAll(&EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID, FALSE);
  SignalGroup(kRootBridgesConnectedGroup);
  SignalGroup(EFI_END_OF_DXE_EVENT_GROUP_GUID);
  InstallSmmReadyToLock();
  DebugPortLine("board: end of dxe");
  ConnectAll(nullptr, TRUE);
  DebugPortLine("board: devices connected");
}
