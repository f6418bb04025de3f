// The BBS priorities just before a legacy boot: the device to boot first,
// then the enabled devices of the legacy options in their order. Devices
// that their group no longer lists are not booted from; indexes past the
// BBS table are ignored.
#include <algorithm>

#include "boot/legacy_internal.h"
#include "boot/legacy_order.h"

namespace {

bool Usable(UINT16 priority) {
  return priority != kBbsDoNotBoot && priority != kBbsLowestPriority && priority != kBbsIgnoreEntry;
}

void ClearUsablePriorities(BbsTableView& bbs) {
  for (UINTN i = 0; i < bbs.Count(); ++i) {
    if (Usable(bbs.Priority(i))) bbs.SetPriority(i, kBbsUnprioritized);
  }
}

bool GroupHolds(ByteSpan value, const LegacyGroupView& group, UINTN entries, UINT16 index) {
  for (UINTN k = 0; k < entries; ++k) {
    if ((LegacyGroupEntry(value, group, k) & kLegacyEntryIndexBits) == index) return true;
  }
  return false;
}

// Devices of the option that its group lost since the rebuild.
void ExcludeUnlisted(BbsTableView& bbs, ByteSpan value, const LegacyGroupView& group, const BootOptionRecord& option,
                     UINTN entries) {
  if (!option.LegacyDevices) return;
  for (UINTN d = 0; d < option.LegacyDeviceCount; ++d) {
    const UINT16 index = option.LegacyDevices.Get()[d].BbsIndex;
    if (!GroupHolds(value, group, entries, index)) bbs.SetPriority(index, kBbsDoNotBoot);
  }
}

// Gives the group's enabled devices the next priorities; `skip` tells which
// already have one.
template <typename Skip>
void Number(BbsTableView& bbs, ByteSpan value, const LegacyGroupView& group, UINTN entries, UINT16& next, Skip skip) {
  for (UINTN k = 0; k < entries; ++k) {
    const UINT16 entry = LegacyGroupEntry(value, group, k);
    const UINT16 index = entry & kLegacyEntryIndexBits;
    if (LegacyEntryDisabled(entry) || !bbs.Has(index) || skip(bbs.Priority(index))) continue;
    bbs.SetPriority(index, next++);
  }
}

void AssignGroupBbsPriorities(BbsTableView& bbs, UINT16& next, const BootOptionRecord& option, ByteSpan value) {
  const std::optional<LegacyGroupView> group = OptionGroup(value, option);
  if (!group) return;
  const UINTN entries = std::min<UINTN>(option.LegacyDeviceCount, group->EntryCount());
  ExcludeUnlisted(bbs, value, *group, option, entries);
  Number(bbs, value, *group, entries, next, [](UINT16 priority) { return priority == 0 || priority == kBbsDoNotBoot; });
}

void AssignBbsPrioritiesFromOrder(BbsTableView& bbs, UINT16 next) {
  const StoredValue order = ReadStoredValue(u"BootOrder", EFI_GLOBAL_VARIABLE);
  const StoredValue value = ReadStoredValue(u"LegacyDevOrder", kLegacyDevOrderVariableGuid);
  for (ByteReader entries(order.Bytes()); const auto number = entries.Read<UINT16>();) {
    const BootOptionRecord* option = FindBootOption(*number);
    if (option == nullptr || !option->IsLegacy()) continue;
    const std::optional<LegacyGroupView> group = OptionGroup(value.Bytes(), *option);
    if (!group) return;
    const UINTN count = std::min<UINTN>(option->LegacyDeviceCount, group->EntryCount());
    ExcludeUnlisted(bbs, value.Bytes(), *group, *option, count);
    Number(bbs, value.Bytes(), *group, count, next, [](UINT16 priority) { return priority != kBbsUnprioritized; });
  }
}

}  // namespace

EFI_STATUS PrepareBbsPriorities(const BootOptionRecord& option, const UINT16* entries, UINTN count) {
  BbsTableView bbs;
  const EFI_STATUS status = GetBbsTable(&bbs);
  if (EFI_ERROR(status)) return status;
  ClearUsablePriorities(bbs);
  const StoredValue value = ReadStoredValue(u"LegacyDevOrder", kLegacyDevOrderVariableGuid);
  UINT16 next = 0;
  if (entries == nullptr) {
    if (option.IsLegacy()) AssignGroupBbsPriorities(bbs, next, option, value.Bytes());
    return EFI_SUCCESS;
  }
  for (UINTN i = 0; i < count; ++i) {
    const BootOptionRecord* named = FindBootOption(entries[i]);
    if (named != nullptr && named->IsLegacy()) AssignGroupBbsPriorities(bbs, next, *named, value.Bytes());
  }
  return EFI_SUCCESS;
}

EFI_STATUS PrioritizeBbsEntry(const BootOptionRecord& option, UINT16 position, bool) {
  BbsTableView bbs;
  const EFI_STATUS status = GetBbsTable(&bbs);
  if (EFI_ERROR(status)) return status;
  ClearUsablePriorities(bbs);
  if (option.LegacyDevices && position < option.LegacyDeviceCount) {
    bbs.SetPriority(option.LegacyDevices.Get()[position].BbsIndex, 0);
  }
  AssignBbsPrioritiesFromOrder(bbs, 1);
  return status;
}

EFI_STATUS LegacyBootDevicePath(ByteSpan path) {
  const EFI_STATUS status = LocateLegacyBios();
  if (EFI_ERROR(status)) return status;
  // No path asks the compatibility code to boot by its own priorities.
  auto* node = path.empty() ? nullptr : reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(const_cast<UINT8*>(path.data()));
  return LegacyBios->LegacyBoot(LegacyBios, node, 0, nullptr);
}
