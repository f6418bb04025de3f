// The POST-to-boot handshake: slot 1 of the post manager. The board's boot
// device selection calls it at the end of POST; it waits out the boot
// timeout while polling the hot keys, runs setup when asked, boots
// "BootNext" once and walks "BootOrder". It returns only when the flow
// leaves without booting; the board then calls it again.
#pragma once

#include <span>

#include "platform/bytes.h"

EFI_STATUS EFIAPI PostManagerHandshake();

// The boot timeout in tenths of a second from its stored count of seconds:
// kWaitForever stays, larger counts stop at the largest finite wait.
inline constexpr UINT16 kWaitForever = 0xFFFF;
UINT16 BootTimeoutTenths(UINT16 seconds);

// How many entries lead the order with an option that exists and is active.
UINTN CountLeadingActiveEntries(std::span<const UINT16> order);

// Whether the "LegacyDevOrder" group at `offset` is unusable: outside the
// value, empty, or disabled in its first entry (pure).
bool LegacyGroupDisabled(ByteSpan devOrder, UINT64 offset);
