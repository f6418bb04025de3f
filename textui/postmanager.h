// The post manager's dialogs and the boot-now popup. What the hook table
// registers from here is declared below.
#pragma once

#include "platform/uefi/base.h"

// A message box's title and text, strings of the engine's own package.
struct MessageBoxPrompt {
  UINT16 Title;
  UINT16 Text;
};
// Message box types: the low nibble the buttons, the high one the alignment.
inline constexpr UINT8 kMessageBoxOk = 0x01;
inline constexpr UINT8 kMessageBoxYesNo = 0x03;
inline constexpr UINT8 kMessageBoxOkLeftAligned = 0x11;
inline constexpr UINT8 kMessageBoxFailed = 255;
// Shows the box until a button is chosen: the button's index, or 255 when
// the box could not be made.
UINT8 ShowModalMessageBox(const MessageBoxPrompt& prompt, UINT8 boxType);

// The stored form of a setup password, encoded in place.
void EncodePassword(CHAR16* password, UINTN byteLength);
void InstallDateTimeActionHandlers();

void ShowBbsPopupMenu();
void BootSelectedThenOthers();
void ShowBbsMenuViaPostManager();
