// The boot model as the variable cache sees it: whether options are loaded,
// their attributes by number, their counts and the disabled markers.
#include "boot/bootoptions.h"

namespace {

std::optional<UINT32> AttributesOf(const BootOptionRecord* option) {
  if (option == nullptr) return std::nullopt;
  return option->Attributes;
}

}  // namespace

bool BootOptionsLoaded() { return BootOptions.Boot.Count() != 0 || BootOptions.Driver.Count() != 0; }

std::optional<UINT32> BootOptionAttributes(UINT16 number) { return AttributesOf(FindBootOption(number)); }
std::optional<UINT32> DriverOptionAttributes(UINT16 number) { return AttributesOf(FindDriverOption(number)); }

UINT16 BootOptionCount() { return static_cast<UINT16>(BootOptions.Boot.Count()); }
UINT16 DriverOptionCount() { return static_cast<UINT16>(BootOptions.Driver.Count()); }

UINT16 BootDisabledMarker() { return BootOptions.BootDisabledMarker; }
UINT16 DriverDisabledMarker() { return BootOptions.DriverDisabledMarker; }
