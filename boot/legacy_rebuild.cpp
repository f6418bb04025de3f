// The rebuild of "LegacyDevOrder" with "BootOrder" when the options are
// loaded: each legacy option takes the first stored group of its device
// type, disabled devices move behind the others, and each device is named.
// Legacy options without a group leave the boot order.
#include <algorithm>

#include "boot/launch.h"
#include "boot/legacy_internal.h"
#include "boot/legacy_order.h"
#include "engine/device_paths.h"
#include "engine/firmware_services.h"

namespace {

constexpr EFI_GUID kDisabledDevsGuid = kBootManagerVariableGuid;
constexpr UINT32 kOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

void WriteCount(const CHAR16* name, UINT16 value) {
  IgnoreStatus(RuntimeServices().SetVariable(name, &kLegacyDevOrderVariableGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                             sizeof(value), &value));
}

bool PathsEqual(ByteSpan a, ByteSpan b) { return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()); }

// The first stored group that the option can take.
std::optional<LegacyGroupView> ClaimGroup(std::span<UINT8> stored, const BootOptionRecord& option,
                                          const BbsTableView& bbs) {
  const UINT16 type = LegacyOptionDeviceType(option);
  for (auto group = LegacyGroupAt(stored, 0); group; group = NextLegacyGroup(stored, *group)) {
    if (group->EntryCount() == 0 || group->DeviceType != type) continue;
    const UINT16 first = LegacyGroupEntry(stored, *group, 0) & kLegacyEntryIndexBits;
    if (LegacyOptionMatchesGroup(option, group->DeviceType, bbs.Handle(first))) return group;
  }
  return std::nullopt;
}

void EnableUnlistedDevices(std::span<UINT8> out, const LegacyGroupView& group, const BbsTableView& bbs) {
  for (UINTN k = 0; k < group.EntryCount(); ++k) {
    const UINT16 entry = LegacyGroupEntry(out, group, k);
    if (!LegacyEntryDisabled(entry)) continue;
    const UINT16 index = entry & kLegacyEntryIndexBits;
    if (group.DeviceType == kLegacyTypeEmbeddedNetwork || !IsLegacyDeviceListedDisabled(bbs.Handle(index))) {
      SetLegacyGroupEntry(out, group, k, index);
    }
  }
}

void ListDevices(BootOptionRecord& option, ByteSpan out, const LegacyGroupView& group, const BbsTableView& bbs) {
  option.LegacyDeviceCount = static_cast<UINT16>(group.EntryCount());
  option.LegacyDevices = AllocateZeroed<LegacyDeviceEntry>(group.EntryCount());
  if (!option.LegacyDevices) return;
  for (UINTN k = 0; k < group.EntryCount(); ++k) {
    LegacyDeviceEntry& device = option.LegacyDevices.Get()[k];
    device.BbsIndex = LegacyGroupEntry(out, group, k) & kLegacyEntryIndexBits;
    NameLegacyDevice(bbs, device.BbsIndex, device);
  }
}

struct RebuildResult {
  UINTN orderCount = 0;
  UINTN outSize = 0;
  UINT16 groups = 0;
};

RebuildResult Rebuild(std::span<UINT8> stored, ByteSpan order, std::span<UINT8> out, std::span<UINT16> newOrder,
                      const BbsTableView& bbs) {
  RebuildResult result;
  for (ByteReader entries(order); const auto number = entries.Read<UINT16>();) {
    BootOptionRecord* option = FindBootOption(*number);
    if (option == nullptr) continue;
    if (!option->IsLegacy()) {
      newOrder[result.orderCount++] = *number;
      continue;
    }
    const std::optional<LegacyGroupView> claimed = ClaimGroup(stored, *option, bbs);
    if (!claimed) continue;
    newOrder[result.orderCount++] = *number;
    __builtin_memcpy(out.data() + result.outSize, stored.data() + claimed->Offset, claimed->Bytes());
    // No later option takes the same group.
    const UINT32 taken = kLegacyTypeTaken;
    __builtin_memcpy(stored.data() + claimed->Offset, &taken, sizeof(taken));
    LegacyGroupView group = *claimed;
    group.Offset = result.outSize;
    option->LegacyGroupOffset = group.Offset;
    EnableUnlistedDevices(out, group, bbs);
    MoveDisabledEntriesLast(out, group);
    ListDevices(*option, out, group, bbs);
    result.outSize += group.Bytes();
    ++result.groups;
  }
  return result;
}

void ForgetLegacyDevices() {
  for (BootOptionRecord& option : BootOptions.Boot.Records()) {
    option.LegacyGroupOffset = 0;
    option.LegacyDeviceCount = 0;
    option.LegacyDevices.Reset();
  }
}

}  // namespace

StoredValue ReadStoredValue(const CHAR16* name, const EFI_GUID& guid) {
  StoredValue value;
  value.Data.Reset(static_cast<UINT8*>(GetVariableAlloc(name, guid, &value.Attributes, &value.Size)));
  if (!value.Data) value.Size = 0;
  return value;
}

UINT16 LegacyOptionDeviceType(const BootOptionRecord& option) {
  return ReadAt<UINT16>(option.Path(), kBbsNodeDeviceTypeOffset).value_or(0);
}

bool LegacyOptionMatchesGroup(const BootOptionRecord& option, UINT32 groupType, EFI_HANDLE device) {
  const ByteSpan paths = option.Path();
  const UINTN first = DevicePathSizeIn(paths);
  if (first == option.FilePathListLength) return true;
  const ByteSpan second = paths.subspan(first, DevicePathSizeIn(paths.subspan(first)));
  const ByteSpan own =
      DevicePathSpan(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(device, EFI_DEVICE_PATH_PROTOCOL_GUID));
  if (own.empty() || PathsEqual(second, own)) return true;
  return own[0] == groupType || own[0] == LegacyOptionDeviceType(option);
}

bool IsLegacyDeviceListedDisabled(EFI_HANDLE device) {
  if (device == nullptr) return true;
  const ByteSpan own =
      DevicePathSpan(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(device, EFI_DEVICE_PATH_PROTOCOL_GUID));
  if (own.empty()) return true;
  const StoredValue disabled = ReadStoredValue(u"DisabledDevs", kDisabledDevsGuid);
  UINTN cursor = 0;
  while (const auto path = NextPackedDevicePath(disabled.Bytes(), &cursor)) {
    if (PathsEqual(*path, own)) return true;
  }
  return false;
}

std::optional<LegacyGroupView> OptionGroup(ByteSpan value, const BootOptionRecord& option) {
  return LegacyGroupAt(value, option.LegacyGroupOffset);
}

EFI_STATUS RebuildLegacyDevOrder() {
  BbsTableView bbs;
  const EFI_STATUS status = GetBbsTable(&bbs);
  if (EFI_ERROR(status)) return status;
  ForgetLegacyDevices();
  StoredValue stored = ReadStoredValue(u"LegacyDevOrder", kLegacyDevOrderVariableGuid);
  const StoredValue order = ReadStoredValue(u"BootOrder", EFI_GLOBAL_VARIABLE);
  UINT16 groups = 0;
  if (stored.Data && order.Data) {
    // A damaged group would leave later groups unread: nothing is rewritten.
    if (!LegacyGroupsAreWhole(stored.Bytes())) return EFI_SUCCESS;
    const UINTN entries = order.Size / sizeof(UINT16);
    PoolPtr<UINT8> out = AllocateZeroed<UINT8>(stored.Size);
    PoolPtr<UINT16> newOrder = AllocateZeroed<UINT16>(entries == 0 ? 1 : entries);
    if (!out || !newOrder) return EFI_OUT_OF_RESOURCES;
    const RebuildResult result = Rebuild(stored.Mutable(), order.Bytes(), std::span<UINT8>(out.Get(), stored.Size),
                                         {newOrder.Get(), entries}, bbs);
    IgnoreStatus(RuntimeServices().SetVariable(u"LegacyDevOrder", &kLegacyDevOrderVariableGuid, stored.Attributes,
                                               result.outSize, out.Get()));
    IgnoreStatus(RuntimeServices().SetVariable(u"BootOrder", &EFI_GLOBAL_VARIABLE, kOrderAttributes,
                                               result.orderCount * sizeof(UINT16), newOrder.Get()));
    groups = result.groups;
  }
  WriteCount(u"LegacyDev", groups);
  WriteCount(u"LegacyGroup", 0);
  return EFI_SUCCESS;
}
