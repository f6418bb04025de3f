// The HII image protocol. The engine only locates it for the text screens,
// which hand it on; its services are declared where they are first called.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID EFI_HII_IMAGE_PROTOCOL_GUID = {
    0x31A6406A, 0x6BDF, 0x4E46, {0xB2, 0xA2, 0xEB, 0xAA, 0x89, 0xC4, 0x09, 0x20}};

struct EFI_HII_IMAGE_PROTOCOL;
