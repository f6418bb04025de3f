// Where a boot-list index lands: the option and, for a legacy option, the
// position of the device among its devices (0 otherwise).
#pragma once

#include <optional>

#include "boot/bootoptions.h"

struct BootListPosition {
  BootOptionRecord* option;
  UINT16 device;
};
std::optional<BootListPosition> FindBootListEntry(UINT16 index);
