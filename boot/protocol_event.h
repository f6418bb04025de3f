// Named moments that other drivers learn of through protocol notifications:
// a NULL interface is installed under the moment's GUID on a new handle and
// uninstalled at once.
#pragma once

#include "platform/uefi/base.h"

void SignalProtocolEvent(const EFI_GUID& moment);
