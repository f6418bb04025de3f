// The boot list: boot options in array order, a legacy option standing for
// each of its devices. The boot-now list, the boot menu and the front end
// show it; BootListEntryByIndex boots an entry of it.
#include "boot/boot_list.h"

#include "boot/legacy_order.h"

namespace {

UINT16 EntriesOf(const BootOptionRecord& option) { return option.IsLegacy() ? option.LegacyDeviceCount : 1; }

}  // namespace

std::optional<BootListPosition> FindBootListEntry(UINT16 index) {
  UINTN first = 0;
  for (BootOptionRecord& option : BootOptions.Boot.Records()) {
    const UINTN entries = EntriesOf(option);
    if (index < first + entries) return BootListPosition{&option, static_cast<UINT16>(index - first)};
    first += entries;
  }
  return std::nullopt;
}

UINT16 GetBootListEntryCount() {
  UINTN count = 0;
  for (const BootOptionRecord& option : BootOptions.Boot.Records()) count += EntriesOf(option);
  return static_cast<UINT16>(count);
}

const CHAR16* GetBootOptionName(const BootOptionRecord& option) {
  return option.IsLegacy() ? GetLegacyOptionDisplayName(option) : option.Description.Get();
}

const CHAR16* GetBootListEntryName(UINT16 index, UINTN, UINTN) {
  auto entry = FindBootListEntry(index);
  if (!entry || (kHideHiddenOptionsSwitch && entry->option->IsHidden())) return nullptr;
  if (!entry->option->IsLegacy()) return entry->option->Description.Get();
  if (!entry->option->LegacyDevices) return nullptr;
  return entry->option->LegacyDevices.Get()[entry->device].Name;
}

bool IsBootListEntryDisabled(UINT16 index, UINTN, UINTN, bool edited) {
  auto entry = FindBootListEntry(index);
  if (!entry) return false;
  if (entry->option->IsLegacy()) return IsLegacyDeviceEntryDisabled(*entry->option, entry->device, edited);
  return IsOptionDisabled(*entry->option, edited);
}
