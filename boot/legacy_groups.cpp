#include "boot/legacy_groups.h"

#include <algorithm>
#include <utility>

#include "engine/device_paths.h"
#include "platform/uefi/device_path.h"

std::optional<LegacyGroupView> LegacyGroupAt(ByteSpan value, UINTN offset) {
  const auto type = ReadAt<UINT32>(value, offset);
  const auto length = ReadAt<UINT16>(value, offset + sizeof(UINT32));
  if (!type || !length || *length < sizeof(UINT16) || *length > value.size() - offset - sizeof(UINT32)) {
    return std::nullopt;
  }
  return LegacyGroupView{.Offset = offset, .DeviceType = *type, .Length = *length};
}

std::optional<LegacyGroupView> NextLegacyGroup(ByteSpan value, const LegacyGroupView& group) {
  return LegacyGroupAt(value, group.Offset + group.Bytes());
}

bool LegacyGroupsAreWhole(ByteSpan value) {
  UINTN end = 0;
  for (auto group = LegacyGroupAt(value, 0); group; group = NextLegacyGroup(value, *group)) {
    end = group->Offset + group->Bytes();
  }
  return end == value.size();
}

UINT16 LegacyGroupEntry(ByteSpan value, const LegacyGroupView& group, UINTN k) {
  return ReadAt<UINT16>(value, group.EntryOffset(k)).value_or(0);
}

void SetLegacyGroupEntry(std::span<UINT8> value, const LegacyGroupView& group, UINTN k, UINT16 entry) {
  if (k >= group.EntryCount() || group.EntryOffset(k) + sizeof(entry) > value.size()) return;
  __builtin_memcpy(value.data() + group.EntryOffset(k), &entry, sizeof(entry));
}

void MoveDisabledEntriesLast(std::span<UINT8> value, const LegacyGroupView& group) {
  const UINTN count = group.EntryCount();
  for (UINTN i = 0; i < count; ++i) {
    const UINT16 entry = LegacyGroupEntry(value, group, i);
    if (!LegacyEntryDisabled(entry)) continue;
    UINTN j = i + 1;
    while (j < count && LegacyEntryDisabled(LegacyGroupEntry(value, group, j))) ++j;
    if (j == count) return;
    SetLegacyGroupEntry(value, group, i, LegacyGroupEntry(value, group, j));
    SetLegacyGroupEntry(value, group, j, entry);
  }
}

std::optional<ByteSpan> NextPackedDevicePath(ByteSpan value, UINTN* cursor) {
  if (*cursor >= value.size()) return std::nullopt;
  const ByteSpan rest = value.subspan(*cursor);
  const UINTN size = DevicePathSizeIn(rest);
  // A path without its end node is damaged, and so is what follows it.
  if (size < sizeof(kEndDevicePathNode) ||
      !std::equal(rest.begin() + size - 4, rest.begin() + size, std::begin(kEndDevicePathNode))) {
    *cursor = value.size();
    return std::nullopt;
  }
  *cursor += size;
  return rest.first(size);
}
