// The board's address set-up: gives the chosen cards' IPv4 stacks a fixed
// station address, mask, gateway and DNS server through their IP4 Config2
// protocol. The HTTPS transport then connects from that address.
#pragma once

#include <optional>

#include "platform/uefi/ip4_address.h"

// A dotted quad of up to three digits a part, blanks around it allowed;
// an empty text is no address (nullopt) as much as a malformed one.
std::optional<EFI_IPv4_ADDRESS> ParseAddressText(const CHAR16* text);

[[nodiscard]] EFI_STATUS InstallAddressConfig();
