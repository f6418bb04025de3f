// Console control: switches the console between text and graphics. The base
// firmware of the emulated board has none; the reference board provides it.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_CONSOLE_CONTROL_PROTOCOL_GUID = {
    0xF42F7782, 0x012E, 0x4C12, {0x99, 0x56, 0x49, 0xF9, 0x43, 0x04, 0xF7, 0x21}};

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : UINT32 {
  EfiConsoleControlScreenText,
  EfiConsoleControlScreenGraphics,
  EfiConsoleControlScreenMaxValue
};

struct EFI_CONSOLE_CONTROL_PROTOCOL {
  EFI_STATUS(EFIAPI* GetMode)(EFI_CONSOLE_CONTROL_PROTOCOL* self, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode,
                              BOOLEAN* gopUgaExists, BOOLEAN* stdInLocked);
  EFI_STATUS(EFIAPI* SetMode)(EFI_CONSOLE_CONTROL_PROTOCOL* self, EFI_CONSOLE_CONTROL_SCREEN_MODE mode);
  EFI_STATUS(EFIAPI* LockStdIn)(EFI_CONSOLE_CONTROL_PROTOCOL* self, CHAR16* password);
};
