// What the front end asks of the update tool, which sits above it: the
// session opens the tool in the update boot modes and on a pending update
// request, and the exit action 0x27 opens it from setup.
#pragma once

#include "platform/uefi/base.h"

inline constexpr UINT64 kOpenFlashToolExitAction = 0x27;

// Opens the tool's page; the status of consuming the update request.
EFI_STATUS RunFlashTool();
EFI_STATUS OpenFlashToolAction();
// Frees the tool's page and lists when the session ends.
void ReleaseFlashTool();
