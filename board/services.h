// The reference board's small services: console control, the key-code
// input, the pointer, the firmware version records, the verifier of update
// files, the status-code listener, the main form set with its defaults and,
// when the build asks for it, the input panel.
// The board's boot-device selection calls
// InstallBoardServices at its entry.
#pragma once

#include "platform/uefi/system_table.h"

// Installs every service; the first failure is returned, after the others
// have been tried. Anchors the library services on the given tables.
EFI_STATUS InstallBoardServices(EFI_HANDLE image, EFI_SYSTEM_TABLE *systemTable);
