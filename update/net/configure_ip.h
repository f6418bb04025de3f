// The platform's fixed address for the HTTPS transport, set through the
// board's address set-up.
#pragma once

#include "update/net/wire.h"

inline constexpr UINTN kAddressTextCapacity = 16;

[[nodiscard]] EFI_STATUS ConfigureIP(const Ipv4Address& station, const Ipv4Address& mask, const Ipv4Address& gateway);
