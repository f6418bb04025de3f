// The board's boot-device-selection architectural protocol.
#pragma once

#include "platform/uefi/base.h"

// Installs the protocol on a new handle; the DXE core calls its Entry.
EFI_STATUS InstallBdsArchProtocol();
