// The simple network protocol of a card's driver. The board only finds the
// cards by it, to keep the IPv4 stack off them when the stack is switched
// off; its members are not used.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_SIMPLE_NETWORK_PROTOCOL_GUID = {
    0xA19832B9, 0xAC25, 0x11D3, {0x9A, 0x2D, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
