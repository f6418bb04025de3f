// The forms engine's per-session state that the clean-up gives back: the
// controls' refresh events and the drivers' form-open callbacks.
#pragma once

#include "platform/uefi/hii_config.h"

// Closes the controls' refresh events and frees their table.
void ReleaseRefreshEventTable();

// Runs every interactive control's ConfigAccess callback with `action`.
void InvokeAllFormOpenCallbacks(EFI_BROWSER_ACTION action);

// One setup session from POST: the front end runs until the user leaves.
EFI_STATUS RunSetupSession();
