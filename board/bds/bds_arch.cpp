#include "board/bds/bds_arch.h"

#include "board/bds/steps.h"
#include "board/monitor/monitor_services.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/uefi/bds_arch.h"

namespace {

// The firmware's watchdog would reset the machine five minutes into setup.
void DisableWatchdog() { IgnoreStatus(BootServices().SetWatchdogTimer(0, 0, 0, nullptr)); }

// With no post manager there is nothing left to run; stop here, without
// resetting into the same state again.
[[noreturn]] void HaltQuietly() {
  for (;;) __asm__ volatile("cli; hlt");
}

// Entry never returns: the DXE core treats a return as a fatal fault.
void EFIAPI BdsEntry(EFI_BDS_ARCH_PROTOCOL*) {
  DebugPortLine("board: bds entry");
  WritePlatformLanguages();
  WriteFirstBootValues();
  WriteBoardFanVariables();
  DisableWatchdog();
  ConnectPlatform();
  WriteConsoleVariables();
  RefreshBootOptions();
  IgnoreStatus(RunHandshakeLoop());
  HaltQuietly();
}

constinit EFI_BDS_ARCH_PROTOCOL BdsArchProtocol = {BdsEntry};

}  // namespace

EFI_STATUS InstallBdsArchProtocol() {
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &EFI_BDS_ARCH_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &BdsArchProtocol);
}
