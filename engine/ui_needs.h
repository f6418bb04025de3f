// What the forms engine asks of the presentation above it. The post
// manager defines these; the engine only declares what it calls.
#pragma once

#include "platform/uefi/base.h"

// An information box with a title that closes itself after the timeout.
EFI_STATUS ShowInfoBox(const CHAR16 *title, const CHAR16 *message, UINTN timeoutSeconds);
