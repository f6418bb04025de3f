// The post manager's dialogs and the boot-now popup. What the hook table
// registers from here is declared below.
#pragma once

#include "platform/uefi/base.h"

// The stored form of a setup password, encoded in place.
void EncodePassword(CHAR16* password, UINTN byteLength);
void InstallDateTimeActionHandlers();

void ShowBbsPopupMenu();
void BootSelectedThenOthers();
void ShowBbsMenuViaPostManager();
