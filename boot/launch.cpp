// LaunchBootDevicePath: the common start of every boot attempt, the
// platform hand-off and the legacy boot. The UEFI load and start are in
// launch_efi.cpp.
#include "boot/bootflow.h"
#include "boot/drive_security.h"
#include "boot/launch_steps.h"
#include "boot/legacy_order.h"
#include "boot/protocol_event.h"
#include "engine/engine.h"
#include "engine/post_status.h"
#include "engine/upcalls.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/logo_screen.h"
#include "textui/screen.h"

namespace {

void EFIAPI IgnoreReadyToBoot(EFI_EVENT, void*) {}

EFI_STATUS SignalReadyToBoot() {
  ScopedEvent event;
  const EFI_STATUS status = BootServices().CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, IgnoreReadyToBoot, nullptr,
                                                         &EFI_EVENT_GROUP_READY_TO_BOOT, event.OutParam());
  if (EFI_ERROR(status)) return status;
  IgnoreStatus(BootServices().SignalEvent(event.Get()));
  return EFI_SUCCESS;
}

// The text screens keep their own layout unless the console really has the
// wide one; forcing it on a smaller console garbles every later line.
void AdoptWideScreenIfConsoleHasIt() {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  if (out == nullptr || out->Mode == nullptr) return;
  UINTN columns = 0;
  UINTN rows = 0;
  if (EFI_ERROR(out->QueryMode(out, static_cast<UINTN>(out->Mode->Mode), &columns, &rows))) return;
  if (columns != kWideScreenColumns || rows != kWideScreenRows) return;
  ScreenColumns = kWideScreenColumns;
  ScreenRows = kWideScreenRows;
}

void LeaveGraphicsForLegacyBoot() {
  if (ConsoleControl == nullptr) return;
  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenText;
  if (EFI_ERROR(ConsoleControl->GetMode(ConsoleControl, &mode, nullptr, nullptr))) return;
  if (mode == EfiConsoleControlScreenText) return;
  IgnoreStatus(ConsoleControl->SetMode(ConsoleControl, EfiConsoleControlScreenText));
  InvalidateBgrt();
}

EFI_STATUS LaunchLegacy(ByteSpan path, PostStatus previous) {
  LeaveGraphicsForLegacyBoot();
  BeforeLegacyBootHook();
  RemoveBgrt();
  EFI_STATUS status = LocateLegacyBios();
  if (!EFI_ERROR(status)) status = LegacyBootDevicePath(path);
  if (EFI_ERROR(status)) ShowSecurityViolationMessage(status);
  AfterLegacyBootHook();
  CurrentPostStatus = previous;
  SignalProtocolEvent(kAfterBootEventGuid);
  return status;
}

// The platform boots in our place; the path is not loaded. The post status
// stays at booting.
EFI_STATUS HandOffBoot(bool legacy) {
  if (legacy) {
    BeforeLegacyBootHook();
    RemoveBgrt();
  } else {
    BeforeEfiBootHook();
    CloseShellStartNotify();
    ReturnToLogoMode();
    SignalProtocolEvent(kBeforeBootEventGuid);
    RegisterShellStartNotify();
  }
  auto* handoff = LocateProtocolInterface<BootFlowHandoffProtocol>(kBootFlowHandoffProtocolGuid);
  const EFI_STATUS status = handoff != nullptr ? handoff->Boot() : EFI_UNSUPPORTED;
  SignalProtocolEvent(kAfterBootEventGuid);
  return status;
}

}  // namespace

void ReturnToLogoMode() {
  if (GraphicsOutput == nullptr || GraphicsOutput->Mode == nullptr || GraphicsOutput->Mode->Info == nullptr) return;
  const ScreenSize logo = LastLogoScreenSize;
  if (logo.Width == 0 || logo.Height == 0) return;
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& info = *GraphicsOutput->Mode->Info;
  if (info.HorizontalResolution != logo.Width || info.VerticalResolution != logo.Height) {
    SelectClosestGopMode(logo.Width, logo.Height);
  }
}

ByteSpan DevicePathSpan(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const ByteSpan bytes(reinterpret_cast<const UINT8*>(path), GetDevicePathSize(path));
  auto length = MeasureDevicePath(bytes);
  return length ? bytes.first(*length) : ByteSpan();
}

EFI_STATUS LaunchBootDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path, const void* loadOptions, UINT32 loadOptionsSize,
                                bool reportErrors) {
  const PostStatus previous = CurrentPostStatus;
  CurrentPostStatus = PostStatus::Booting;
  const EFI_STATUS signalled = SignalReadyToBoot();
  if (EFI_ERROR(signalled)) return signalled;
  IgnoreStatus(ReportStatusCode(kStatusCodeProgress, kReadyToBootCode));
  PollHddSecurityProtocols();
  const ByteSpan bytes = DevicePathSpan(path);
  if (PostBootFlowCode == kBootFlowHandoff) return HandOffBoot(IsLegacyBootPath(bytes));
  if (bytes.empty()) {
    CurrentPostStatus = previous;
    return EFI_INVALID_PARAMETER;
  }
  AdoptWideScreenIfConsoleHasIt();
  if (IsLegacyBootPath(bytes)) return LaunchLegacy(bytes, previous);
  const EfiLaunchRequest request{path, loadOptions, loadOptionsSize, reportErrors};
  const EFI_STATUS status = LaunchEfiImage(request);
  CurrentPostStatus = previous;
  return status;
}
