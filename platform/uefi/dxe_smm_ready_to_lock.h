// Installed (with a NULL interface) once the platform locks down SMM; the
// firmware's own drivers wait for it before they seal their state.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_DXE_SMM_READY_TO_LOCK_PROTOCOL_GUID = {
    0x60FF8964, 0xE906, 0x41D0, {0xAF, 0xED, 0xF2, 0x41, 0xE9, 0x74, 0xE0, 0x8E}};
