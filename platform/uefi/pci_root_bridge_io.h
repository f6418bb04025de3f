// The PCI root bridge I/O protocol; the board connects the handles that
// carry it, so only its GUID is declared so far.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID = {
    0x2F707EBB, 0x4A1A, 0x11D4, {0x9A, 0x38, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
