// Where the download's copy goes: the volumes of USB sticks on a root
// bridge's USB controller (hubs allowed), recognised by the first three
// nodes of their device path.
#pragma once

#include "platform/bytes.h"

// True when the path's bytes start with an ACPI, a PCI and a USB node.
bool IsRootPortUsbPath(ByteSpan path);
