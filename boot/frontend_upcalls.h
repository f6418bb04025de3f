// What the POST services ask of the graphical front end (frontend/), which
// sits above them. The front end defines these.
#pragma once

#include "platform/board/setup_services.h"

// The front end's edit-box dialog; its answer is the dialog's.
EFI_STATUS ShowEditBox(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID promptId, CHAR16* buffer,
                       UINTN maximumLength);
// Bits 0 and 1: what the text-entry widget sets while it forwards a key.
UINT8 GetEditKeyFlags();
// Switches the graphics output to the mode 1024 pixels wide that setup is
// laid out for.
void SelectGopMode1024();
// Runs the setup action of the code (the front end's exit-action table);
// false when no row has the code.
bool RunExitAction(UINT64 code);
// Builds the volume list; false (and the list freed again) when that fails
// or no volume of it sits on USB.
bool BuildUsbVolumeList();
// Rebuilds the settings-profile page with the callback, shows it until it
// closes, then shows the page before it again.
EFI_STATUS RunOcProfilePage(SetupPageCallback callback);
