// The board's verifier of firmware files: it checks the signature that a
// file carries against the board's key before any code of the file runs.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID IMAGE_VERIFIER_PROTOCOL_GUID = {
    0x5B1F0C3E, 0x8A47, 0x4D2E, {0x9C, 0x61, 0x2F, 0x7A, 0x43, 0xD8, 0x1E, 0x95}};

struct IMAGE_VERIFIER_PROTOCOL {
  // EFI_SUCCESS when the whole file, its length included, is signed by the
  // board's key; EFI_SECURITY_VIOLATION otherwise.
  EFI_STATUS(EFIAPI* Authenticate)(IMAGE_VERIFIER_PROTOCOL* self, const void* file, UINTN size);
};
