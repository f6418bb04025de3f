// The setup actions that drivers may ask for from their callbacks.
#pragma once

#include "platform/uefi/hii_config.h"

// Carries out what a driver's callback asked of the browser (submit,
// discard, exit, reset).
EFI_STATUS ApplyBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request);
