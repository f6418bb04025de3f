// A started image may start a shell, which expects a plain text console:
// while the image runs, the appearance of either shell protocol clears the
// logo and gives the console back in text mode, once.
#include "boot/launch.h"
#include "engine/upcalls.h"
#include "platform/owned.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/screen.h"

namespace {

constexpr EFI_GUID kShellInterfaceGuid = {0x47C7B223, 0xC42A, 0x11D2, {0x8E, 0x57, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
constexpr EFI_GUID kShellProtocolGuid = {0x6302D008, 0x7F9B, 0x4F30, {0x87, 0xAC, 0x60, 0xC9, 0xFE, 0xF5, 0xDA, 0x4E}};
constexpr UINTN kShellTextMode = 3;

struct ShellNotifications {
  ScopedEvent events[2];
  void* registrations[2] = {};
};
[[clang::no_destroy]] constinit ShellNotifications ShellNotifyEvents;

void EFIAPI RestoreConsoleOnShellNotify(EFI_EVENT, void*) {
  InvalidateBgrt();
  ClearGraphicsScreen();
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = SystemTable().ConOut;
  CloseShellStartNotify();
  if (out == nullptr) return;
  IgnoreStatus(out->ClearScreen(out));
  IgnoreStatus(out->EnableCursor(out, TRUE));
  IgnoreStatus(out->SetMode(out, kShellTextMode));
}

}  // namespace

void RegisterShellStartNotify() {
  const EFI_GUID* protocols[] = {&kShellInterfaceGuid, &kShellProtocolGuid};
  for (UINTN i = 0; i < 2; ++i) {
    ScopedEvent& event = ShellNotifyEvents.events[i];
    if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, RestoreConsoleOnShellNotify, nullptr,
                                             event.OutParam()))) {
      continue;
    }
    if (EFI_ERROR(
            BootServices().RegisterProtocolNotify(protocols[i], event.Get(), &ShellNotifyEvents.registrations[i]))) {
      event.Reset();
    }
  }
}

void CloseShellStartNotify() {
  for (ScopedEvent& event : ShellNotifyEvents.events) event.Reset();
}
