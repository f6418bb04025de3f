#include "board/console_control.h"

#include <cstddef>

#include "platform/owned.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_out.h"

namespace {

ConsoleControlService &ServiceOf(EFI_CONSOLE_CONTROL_PROTOCOL *self) {
  static_assert(offsetof(ConsoleControlService, protocol) == 0);
  return *reinterpret_cast<ConsoleControlService *>(self);
}

EFI_STATUS EFIAPI GetMode(EFI_CONSOLE_CONTROL_PROTOCOL *self, EFI_CONSOLE_CONTROL_SCREEN_MODE *mode,
                          BOOLEAN *gopUgaExists, BOOLEAN *stdInLocked) {
  if (self == nullptr || mode == nullptr) return EFI_INVALID_PARAMETER;
  *mode = ServiceOf(self).mode;
  if (gopUgaExists != nullptr) {
    *gopUgaExists = LocateProtocolInterface<void>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID) != nullptr ? TRUE : FALSE;
  }
  // Input is never locked: the board offers no console password.
  if (stdInLocked != nullptr) *stdInLocked = FALSE;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetMode(EFI_CONSOLE_CONTROL_PROTOCOL *self, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
  if (self == nullptr || mode >= EfiConsoleControlScreenMaxValue) return EFI_INVALID_PARAMETER;
  ConsoleControlService &service = ServiceOf(self);
  const bool backToText = service.mode == EfiConsoleControlScreenGraphics && mode == EfiConsoleControlScreenText;
  service.mode = mode;
  // The graphics left in the shared frame buffer would otherwise show
  // through wherever the text console does not paint.
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL *out = SystemTable().ConOut;
  if (backToText && out != nullptr) IgnoreStatus(out->ClearScreen(out));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL *, CHAR16 *) { return EFI_UNSUPPORTED; }

}  // namespace

EFI_STATUS InstallConsoleControl(ConsoleControlService &service) {
  service = ConsoleControlService{
      .protocol = {.GetMode = GetMode, .SetMode = SetMode, .LockStdIn = LockStdIn},
      .mode = EfiConsoleControlScreenText,
  };
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &EFI_CONSOLE_CONTROL_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &service.protocol);
}
