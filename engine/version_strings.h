// The setup title and the version line of the engine's own strings carry
// the firmware's version: the templates hold placeholders that these fill
// in every language before a session.
#pragma once

#include "platform/uefi/base.h"

// Formats the version-line template `text` with the board's version record;
// `text` is sized for the result. Errors leave it unchanged.
EFI_STATUS FormatFirmwareVersionString(CHAR16* text);

void UpdateVersionLineStrings();
void UpdateTitleAndVersionStrings();
