// The board's hash service for the secure-boot signature lists: SHA-256
// over a list of blocks, computed with mbedTLS, for firmware that has no
// hash service of its own.
#pragma once

#include "platform/board/signature_hash.h"

// Installs the service unless the firmware already has one.
[[nodiscard]] EFI_STATUS InstallSignatureHash();
