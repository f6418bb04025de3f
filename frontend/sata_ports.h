// The SATA port lines of the board information: which drives sit on the
// processor's or the chipset's SATA controller, on which port, and what
// their IDENTIFY data call them. The lines belong to this module.
#pragma once

#include <optional>
#include <span>

#include "platform/uefi/base.h"

// Where a controller sits: the PCI node that a drive's path starts with, and
// the controller behind it.
struct SataLocation {
  UINT8 device;
  UINT8 function;
};

// "NAME (12.3GB)" or "NAME ATAPI" from a drive's 512 bytes of IDENTIFY data
// into `text`, at most `chars` characters with the terminator.
bool DescribeIdentifiedDrive(std::span<const UINT8> identify, CHAR16* text, UINTN chars);
// The port number of a drive; nothing for a drive without a line.
std::optional<UINT32> SataPortOfDrive(UINT8 subClass, bool chipset, UINT32 channel, UINT32 device, UINT8 function);
