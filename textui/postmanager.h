// The post manager's dialogs and the boot-now popup. What the hook table
// registers from here is declared below.
#pragma once

#include "platform/uefi/base.h"

struct MessageBoxPrompt;
// Shows the box until a button is chosen: the button's index in the low
// byte, or 255 when the box could not be made.
inline constexpr UINT8 kMessageBoxFailed = 255;
UINT8 ShowModalMessageBox(const MessageBoxPrompt& prompt, UINT8 boxType);

// The stored form of a setup password, encoded in place: the first
// byteLength / 2 characters.
void EncodePassword(CHAR16* password, UINTN byteLength);
// a-z to A-Z among the first `count` characters.
void UpperCaseString(CHAR16* text, UINTN count);
void InstallDateTimeActionHandlers();

void ShowBbsPopupMenu();
void BootSelectedThenOthers();
void ShowBbsMenuViaPostManager();
