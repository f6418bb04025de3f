// The cable connection: an IPv4 lease by DHCP on one interface, handed back
// as address, mask and one default route. The DHCP child is gone again when
// Start returns; the later UDP and TCP children use explicit addresses.
#pragma once

#include "platform/uefi/ip4_address.h"

// Each half-second wait step, and how many of them a lease may take.
inline constexpr UINTN kDhcpPollMicroseconds = 500'000;
inline constexpr UINTN kDhcpClockSecondsLimit = 10;
inline constexpr UINTN kDhcpPollLimit = 2 * (kDhcpClockSecondsLimit + 1);

// Fills `result` (the route entry is a new pool block for the caller).
[[nodiscard]] EFI_STATUS Cable_Init(EFI_HANDLE agent, EFI_HANDLE controller, EFI_IP4_IPCONFIG_DATA* result);
