// Boot and driver options, their names and the drives' security. What the
// hook table registers from here is declared below.
#pragma once

#include <optional>

#include "platform/uefi/base.h"

void RenameHardDriveBootOptions();
// Arms the prompt for locked drives; answers 0, as a password check.
UINT8 RegisterHddSecurityNotify();

// The boot and driver options as loaded from NVRAM; the variable cache
// marks the entries of disabled options in the orders it holds.
bool BootOptionsLoaded();
// The load-option attributes of the option with this number, or nothing.
std::optional<UINT32> BootOptionAttributes(UINT16 number);
std::optional<UINT32> DriverOptionAttributes(UINT16 number);
UINT16 BootOptionCount();
UINT16 DriverOptionCount();
// The highest UINT16 that no option of the kind uses; stands for
// "disabled" in the edited orders.
extern constinit UINT16 BootDisabledMarker;
extern constinit UINT16 DriverDisabledMarker;

// The converters of edits into the orders: `value` is the new UINT16 at
// byte `*offset` of a list of `*size` bytes; the result is the whole edited
// list in a new buffer, with `*offset` set to 0. NULL when out of pool.
UINT8* SetBootOrderEntry(const void* value, UINTN* offset, UINTN* size);
UINT8* SetDriverOrderEntry(const void* value, UINTN* offset, UINTN* size);
EFI_STATUS SetLegacyDevOrderEntry(const void* value, UINTN* offset, UINTN* size, UINT8** buffer);
