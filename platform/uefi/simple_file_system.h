// The simple file system protocol. The boot manager only finds the handles
// that carry it; the image loader opens the files.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID = {
    0x964E5B22, 0x6459, 0x11D2, {0x8E, 0x39, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};
