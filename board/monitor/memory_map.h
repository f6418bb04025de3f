// The installed memory as the firmware's memory map shows it.
#pragma once

#include <span>

#include "platform/uefi/base.h"

// Megabytes of memory that the map's descriptors describe (all but
// reserved, unusable and memory-mapped I/O), rounded up to the 64 MB that
// modules come in, since the firmware keeps some of it back.
UINT64 InstalledMemoryMb(std::span<const UINT8> map, UINTN descriptorSize);
// The same over the firmware's own map; 0 when it cannot be read.
UINT64 ReadInstalledMemoryMb();
