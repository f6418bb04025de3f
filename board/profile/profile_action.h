// The board's way into the settings profile page: an action question on the
// tool form whose callback asks the setup services to open the page with
// the board's own profile format.
#pragma once

#include "platform/uefi/base.h"
#include "platform/uefi/hii_config.h"

// The forms' configuration access, whose callback opens the page; installed
// on the handle of the main forms' package list.
EFI_STATUS InstallProfileAction(EFI_HANDLE forms_handle);
// The callback that the page is given: 0 loads, 1 saves (see the setup
// services).
INTN EFIAPI SettingsProfileRequest(UINTN operation, UINTN* size, void** data);
