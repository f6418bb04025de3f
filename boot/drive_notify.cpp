// The prompt for locked drives is armed by the POST password check and runs
// each time the platform's password-prompt service appears on drives: once
// for all of them at first, then for the new ones.
#include "boot/bootoptions.h"
#include "boot/drive_security.h"
#include "boot/post_state.h"
#include "platform/owned.h"

namespace {

constexpr EFI_GUID kPromptServedGuid = {0x1FD29BE6, 0x70D0, 0x42A4, {0xA6, 0xE7, 0xE5, 0xD1, 0x0E, 0x6A, 0xC3, 0x76}};
constexpr EFI_GUID kUnlockDoneGuid = {0x6DE538E4, 0xE391, 0x4881, {0x80, 0x6C, 0xC8, 0xF9, 0x66, 0xFB, 0xEE, 0x35}};

void CreateIdeSecDevWhenMissing() {
  UINTN size = 0;
  if (RuntimeServices().GetVariable(u"IDESecDev", &kIdeSecDevGuid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL) {
    return;
  }
  IdeSecDevRecord record{};
  IgnoreStatus(RuntimeServices().SetVariable(u"IDESecDev", &kIdeSecDevGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                             sizeof(record), &record));
}

bool SomeDriveWaits() {
  for (UINT16 i = 0; i < DriveSecurity.Count; ++i) {
    if (DriveSecurity.Devices[i].Locked != 0 && DriveSecurity.Devices[i].Prompted == 0) return true;
  }
  return false;
}

// Tells the platform that every drive has had its prompt.
void AnnounceUnlockDone() {
  EFI_HANDLE done = nullptr;
  UINTN size = sizeof(done);
  if (!EFI_ERROR(BootServices().LocateHandle(ByProtocol, &kUnlockDoneGuid, nullptr, &size, &done))) {
    IgnoreStatus(BootServices().ReinstallProtocolInterface(done, &kUnlockDoneGuid, nullptr, nullptr));
    return;
  }
  EFI_HANDLE fresh = nullptr;
  IgnoreStatus(BootServices().InstallProtocolInterface(&fresh, &kUnlockDoneGuid, EFI_NATIVE_INTERFACE, nullptr));
}

void EFIAPI OnHddSecurityInstalled(EFI_EVENT, void* context) {
  if (context == nullptr) return;
  CreateIdeSecDevWhenMissing();
  HandleBuffer served = DriveSecurity.FirstRun ? HandleBuffer::Locate(HDD_PASSWORD_PROMPT_PROTOCOL_GUID)
                                               : HandleBuffer::LocateNotified(DriveSecurity.Registration);
  DriveSecurity.FirstRun = false;
  if (served.Empty()) return;
  EnumerateHddSecurityDevices();
  if (SomeDriveWaits()) {
    UnlockHddsAtPost();
  } else {
    IdeSecDevRecord record{};
    record.Count = DriveSecurity.Count;
    IgnoreStatus(RuntimeServices().SetVariable(u"IDESecDev", &kIdeSecDevGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                               sizeof(record), &record));
  }
  for (UINT16 i = 0; i < DriveSecurity.Count; ++i) {
    // An unlocked drive can now be read: its partitions and file systems appear.
    IgnoreStatus(BootServices().ConnectController(reinterpret_cast<EFI_HANDLE>(DriveSecurity.Devices[i].Handle),
                                                  nullptr, nullptr, TRUE));
  }
  for (EFI_HANDLE handle : served.Handles()) {
    IgnoreStatus(BootServices().InstallProtocolInterface(&handle, &kPromptServedGuid, EFI_NATIVE_INTERFACE, nullptr));
  }
  AnnounceUnlockDone();
}

}  // namespace

// Registered only once the keyboards can answer a prompt; a prompt service
// that is installed earlier is found by the first run.
UINT8 RegisterHddSecurityNotify() {
  if (DeferUntilConsolesConnected() || DriveSecurity.Notify != nullptr) return 0;
  if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnHddSecurityInstalled,
                                           &DriveSecurity.Registration, &DriveSecurity.Notify))) {
    return 0;
  }
  if (EFI_ERROR(BootServices().RegisterProtocolNotify(&HDD_PASSWORD_PROMPT_PROTOCOL_GUID, DriveSecurity.Notify,
                                                      &DriveSecurity.Registration))) {
    IgnoreStatus(BootServices().CloseEvent(DriveSecurity.Notify));
    DriveSecurity.Notify = nullptr;
    return 0;
  }
  DriveSecurity.FirstRun = true;
  IgnoreStatus(BootServices().SignalEvent(DriveSecurity.Notify));
  return 0;
}

void CloseHddSecurityNotify() {
  if (DriveSecurity.Notify != nullptr) IgnoreStatus(BootServices().CloseEvent(DriveSecurity.Notify));
  DriveSecurity.Notify = nullptr;
  DriveSecurity.Registration = nullptr;
}
