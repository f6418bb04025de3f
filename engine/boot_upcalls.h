// What the variable cache asks of the boot manager (boot/): the options as
// loaded from NVRAM, the markers that stand for "disabled" in the edited
// orders, and the converters of an edit into an order. The boot manager
// defines these; the engine only calls them.
#pragma once

#include <optional>

#include "platform/uefi/base.h"

bool BootOptionsLoaded();
// The load-option attributes of the option with this number, or nothing.
std::optional<UINT32> BootOptionAttributes(UINT16 number);
std::optional<UINT32> DriverOptionAttributes(UINT16 number);
UINT16 BootOptionCount();
UINT16 DriverOptionCount();
// The highest UINT16 that no option of the kind uses.
UINT16 BootDisabledMarker();
UINT16 DriverDisabledMarker();

// The converters of edits into the orders: `value` is the new UINT16 at
// byte `*offset` of a list of `*size` bytes; the result is the whole edited
// list in a new pool block, with `*offset` set to 0. NULL when pool is
// exhausted or the offset lies outside the list.
UINT8* SetBootOrderEntry(const void* value, UINTN* offset, UINTN* size);
UINT8* SetDriverOrderEntry(const void* value, UINTN* offset, UINTN* size);
EFI_STATUS SetLegacyDevOrderEntry(const void* value, UINTN* offset, UINTN* size, UINT8** buffer);

// Ends the POST's wait for a boot key once setup opens.
void CancelBootWaitTimer();
