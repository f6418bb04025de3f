// The legacy order as setup edits it: the cached "LegacyDevOrder", where a
// disabled device is the boot order's disabled marker, the group that the
// BBS priority page shows, the options' names, and the save that turns the
// cached groups back into the stored order and the disabled-devices list.
#include <algorithm>

#include "boot/launch.h"
#include "boot/legacy_internal.h"
#include "boot/legacy_order.h"
#include "engine/boot_upcalls.h"
#include "engine/device_paths.h"
#include "engine/engine.h"
#include "engine/ifr_access.h"
#include "engine/save_upcalls.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "textui/boot_upcalls.h"

constinit LegacyGroupSelection CurrentLegacyGroup = {};

namespace {

constexpr UINT32 kCacheIndex = IndexOf(VariableIndex::LegacyDevOrder);
constexpr EFI_STRING_ID kDisabledGroupStringId = 0x0397;
constexpr UINT32 kDefaultOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kDisabledDevsAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINTN kDisabledNameChars = 64;

// The borrowed text that names a group the user disabled.
constinit CHAR16 DisabledGroupName[kDisabledNameChars] = {};

std::span<UINT8> CachedValue() {
  if (VariableCache == nullptr || kCacheIndex >= VariableCount()) return {};
  const VariableCacheEntry& entry = VariableCache[kCacheIndex];
  return {entry.Buffer, entry.Buffer != nullptr ? entry.Size : 0};
}

const CHAR16* DisabledGroupText() {
  PoolPtr<CHAR16> text(GetHiiString(kEngineHiiHandleAlias, kDisabledGroupStringId, nullptr));
  const CHAR16* source = text ? text.Get() : u"Disabled in BBS Order";
  UINTN n = 0;
  for (; n + 1 < kDisabledNameChars && source[n] != 0; ++n) DisabledGroupName[n] = source[n];
  DisabledGroupName[n] = 0;
  return DisabledGroupName;
}

// The save's two new values and the paths of the devices the user disabled.
struct SavedGroups {
  PoolPtr<UINT8> stored;
  PoolPtr<UINT8> cached;
  UINTN size = 0;
  PoolPtr<UINT8> disabled;
  UINTN disabledSize = 0;
  bool complete = true;  // every disabled device's path is in the list
};

bool AppendDisabledPath(SavedGroups& saved, EFI_HANDLE device) {
  const ByteSpan path =
      DevicePathSpan(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(device, EFI_DEVICE_PATH_PROTOCOL_GUID));
  if (path.empty()) return true;
  PoolPtr<UINT8> grown = AllocateZeroed<UINT8>(saved.disabledSize + path.size());
  if (!grown) return false;
  if (saved.disabled) __builtin_memcpy(grown.Get(), saved.disabled.Get(), saved.disabledSize);
  __builtin_memcpy(grown.Get() + saved.disabledSize, path.data(), path.size());
  saved.disabled = std::move(grown);
  saved.disabledSize += path.size();
  return true;
}

// Copies the option's group from the cache into both values; the devices
// that the cached group no longer lists take its marker slots as disabled
// entries of the stored value.
void SaveGroup(SavedGroups& saved, ByteSpan cached, const LegacyGroupView& group, BootOptionRecord& option,
               const BbsTableView& bbs) {
  const UINTN bytes = group.Bytes();
  __builtin_memcpy(saved.stored.Get() + saved.size, cached.data() + group.Offset, bytes);
  __builtin_memcpy(saved.cached.Get() + saved.size, cached.data() + group.Offset, bytes);
  LegacyGroupView copy = group;
  copy.Offset = saved.size;
  const std::span<UINT8> stored(saved.stored.Get(), saved.size + bytes);
  const UINT16 marker = BootOptions.BootDisabledMarker;
  for (UINTN d = 0; option.LegacyDevices && d < option.LegacyDeviceCount; ++d) {
    const UINT16 index = option.LegacyDevices.Get()[d].BbsIndex;
    bool listed = false;
    UINTN free = copy.EntryCount();
    for (UINTN k = 0; k < copy.EntryCount(); ++k) {
      const UINT16 entry = LegacyGroupEntry(stored, copy, k);
      if (entry == index) listed = true;
      if (entry == marker && free == copy.EntryCount()) free = k;
    }
    if (listed || free == copy.EntryCount()) continue;
    SetLegacyGroupEntry(stored, copy, free, static_cast<UINT16>(kLegacyEntryDisabledBits | index));
    saved.complete = AppendDisabledPath(saved, bbs.Handle(index)) && saved.complete;
  }
  option.LegacyGroupOffset = copy.Offset;
  saved.size += bytes;
}

}  // namespace

BootOptionRecord* CurrentGroupOption() {
  return CurrentLegacyGroup.Selected ? FindBootOption(CurrentLegacyGroup.OptionNumber) : nullptr;
}

void SelectLegacyGroup(UINT16 n) {
  UINT16 seen = 0;
  for (const BootOptionRecord& option : BootOptions.Boot.Records()) {
    if (!option.IsLegacy() || (kHideHiddenOptionsSwitch && option.IsHidden())) continue;
    if (seen++ == n) {
      CurrentLegacyGroup = {.Selected = true, .OptionNumber = option.OptionNumber};
      return;
    }
  }
}

const CHAR16* GetLegacyOptionDisplayName(const BootOptionRecord& option) {
  const std::span<UINT8> cached = CachedValue();
  const std::optional<LegacyGroupView> group = OptionGroup(cached, option);
  if (!group) return nullptr;
  if (group->EntryCount() == 0) return option.Description.Get();
  const UINT16 first = LegacyGroupEntry(cached, *group, 0);
  if (first == BootOptions.BootDisabledMarker) return DisabledGroupText();
  for (UINTN d = 0; option.LegacyDevices && d < option.LegacyDeviceCount; ++d) {
    if (option.LegacyDevices.Get()[d].BbsIndex == first) return option.LegacyDevices.Get()[d].Name;
  }
  return option.Description.Get();
}

EFI_STATUS SetLegacyDevOrderEntry(const void* value, UINTN* offset, UINTN* size, UINT8** buffer) {
  if (value == nullptr || offset == nullptr || size == nullptr || buffer == nullptr) return EFI_INVALID_PARAMETER;
  const BootOptionRecord* option = CurrentGroupOption();
  const std::span<UINT8> cached = CachedValue();
  const std::optional<LegacyGroupView> group = option ? OptionGroup(cached, *option) : std::nullopt;
  if (!group) return EFI_NOT_FOUND;
  const UINTN entries = std::min<UINTN>(option->LegacyDeviceCount, group->EntryCount());
  const UINTN first = group->EntryOffset(0);
  if (*offset < first || (*offset - first) % sizeof(UINT16) != 0 || (*offset - first) / sizeof(UINT16) >= entries) {
    return EFI_INVALID_PARAMETER;
  }
  PoolPtr<UINT8> copy = AllocateZeroed<UINT8>(cached.size());
  PoolPtr<UINT16> order = AllocateZeroed<UINT16>(entries);
  if (!copy || !order) return EFI_OUT_OF_RESOURCES;
  __builtin_memcpy(copy.Get(), cached.data(), cached.size());
  const std::span<UINT8> edited(copy.Get(), cached.size());
  for (UINTN k = 0; k < entries; ++k) order.Get()[k] = LegacyGroupEntry(edited, *group, k);
  UINT16 entry;
  __builtin_memcpy(&entry, value, sizeof(entry));
  ApplyOrderEdit({order.Get(), entries}, (*offset - first) / sizeof(UINT16), entry, BootOptions.BootDisabledMarker);
  for (UINTN k = 0; k < entries; ++k) SetLegacyGroupEntry(edited, *group, k, order.Get()[k]);
  *offset = 0;
  *size = cached.size();
  *buffer = copy.Release();
  return EFI_SUCCESS;
}

// The order questions of the BBS priority page step through the current
// group: up takes the previous entry, down the next enabled one; a question
// at an end, or on a disabled slot, keeps its own.
EFI_STATUS GetLegacyOrderNeighbour(const ControlRecord& control, bool up, UINT16* value) {
  if (value == nullptr || control.Opcode == 0) return EFI_INVALID_PARAMETER;
  const BootOptionRecord* option = CurrentGroupOption();
  const std::span<UINT8> cached = CachedValue();
  const std::optional<LegacyGroupView> group = option ? OptionGroup(cached, *option) : std::nullopt;
  if (!group) return EFI_NOT_FOUND;
  const UINTN entries = std::min<UINTN>(option->LegacyDeviceCount, group->EntryCount());
  const UINTN offset = GetQuestionVarOffset(reinterpret_cast<const UINT8*>(control.Opcode));
  const UINTN first = group->EntryOffset(0);
  if (offset < first || (offset - first) % sizeof(UINT16) != 0 || (offset - first) / sizeof(UINT16) >= entries) {
    return EFI_INVALID_PARAMETER;
  }
  const UINTN k = (offset - first) / sizeof(UINT16);
  const UINT16 marker = BootOptions.BootDisabledMarker;
  const UINT16 own = LegacyGroupEntry(cached, *group, k);
  if (own == marker) {
    *value = marker;
  } else if (up) {
    *value = k == 0 ? own : LegacyGroupEntry(cached, *group, k - 1);
  } else {
    const UINT16 next = k + 1 < entries ? LegacyGroupEntry(cached, *group, k + 1) : marker;
    *value = next == marker ? own : next;
  }
  return EFI_SUCCESS;
}

EFI_STATUS SaveLegacyDevOrderFromCache(VariableCacheEntry& entry, void (*onOrderChange)()) {
  const StoredValue order = ReadStoredValue(u"BootOrder", EFI_GLOBAL_VARIABLE);
  if (order.Size < sizeof(UINT16) || entry.Buffer == nullptr) return EFI_SUCCESS;
  BbsTableView bbs;
  IgnoreStatus(GetBbsTable(&bbs));  // without it no device path is known
  SavedGroups saved;
  saved.stored = AllocateZeroed<UINT8>(entry.Size);
  saved.cached = AllocateZeroed<UINT8>(entry.Size);
  if (!saved.stored || !saved.cached) return EFI_OUT_OF_RESOURCES;
  const ByteSpan cached(entry.Buffer, entry.Size);
  for (ByteReader numbers(order.Bytes()); const auto number = numbers.Read<UINT16>();) {
    BootOptionRecord* option = FindBootOption(*number);
    if (option == nullptr) break;
    if (!option->IsLegacy()) continue;
    const std::optional<LegacyGroupView> group = OptionGroup(cached, *option);
    if (!group || saved.size + group->Bytes() > entry.Size) break;
    SaveGroup(saved, cached, *group, *option, bbs);
  }
  IgnoreStatus(FreePoolAndClear(&entry.Buffer));
  entry.Buffer = saved.cached.Release();
  entry.Size = saved.size;
  StoredValue old = ReadStoredValue(u"LegacyDevOrder", kLegacyDevOrderVariableGuid);
  const UINT32 attributes = old.Data ? old.Attributes : kDefaultOrderAttributes;
  const ByteSpan now(saved.stored.Get(), saved.size);
  if (old.Data && !std::ranges::equal(old.Bytes(), now) && onOrderChange != nullptr) onOrderChange();
  const EFI_STATUS status = RuntimeServices().SetVariable(u"LegacyDevOrder", &kLegacyDevOrderVariableGuid, attributes,
                                                          saved.size, saved.stored.Get());
  const EFI_STATUS listed = RuntimeServices().SetVariable(
      u"DisabledDevs", &kBootManagerVariableGuid, kDisabledDevsAttributes, saved.disabledSize, saved.disabled.Get());
  if (EFI_ERROR(status)) return status;
  if (!saved.complete) return EFI_OUT_OF_RESOURCES;
  // Deleting a list that was never written is no failure.
  return listed == EFI_NOT_FOUND ? EFI_SUCCESS : listed;
}
