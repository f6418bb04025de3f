// The board's verifier of update files: the ECDSA P-256 signature in the
// capsule header's signature block, over the header's first 32 bytes and
// the image, checked with mbedTLS against one public key.
#pragma once

#include <span>

#include "platform/board/image_verifier.h"
#include "platform/bytes.h"

using PublicKeyPoint = std::span<const UINT8, 65>;  // 0x04, X, Y

// EFI_SUCCESS for a file signed by the key's owner; EFI_SECURITY_VIOLATION
// for any other file, whatever is wrong with it.
[[nodiscard]] EFI_STATUS VerifySignedFile(ByteSpan file, PublicKeyPoint key);

// Installs the protocol, checking against `key` (which must outlive it).
[[nodiscard]] EFI_STATUS InstallImageVerifier(PublicKeyPoint key);
