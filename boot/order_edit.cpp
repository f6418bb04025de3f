// The edited form of the orders, as the variable cache holds them: one
// entry per option, disabled ones replaced by the marker of their kind.
#include <algorithm>

#include "boot/bootoptions.h"
#include "boot/legacy_order.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

namespace {

constexpr UINT32 kBootOrderCacheIndex = 7;
constexpr UINT32 kLegacyDevOrderCacheIndex = 8;
constexpr UINT32 kDriverOrderCacheIndex = 23;

ByteSpan CachedBytes(UINT32 index) {
  if (VariableCache == nullptr || index >= VariableCount()) return {};
  const VariableCacheEntry& entry = VariableCache[index];
  return {entry.Buffer, entry.Buffer != nullptr ? entry.Size : 0};
}

// Entry i of a cached order; an entry that the cached value is too short to
// hold (the legacy rebuild may have shortened it) counts as the marker.
UINT16 CachedEntry(ByteSpan cached, UINTN i, UINT16 marker) {
  return ReadAt<UINT16>(cached, i * sizeof(UINT16)).value_or(marker);
}

UINT8* EditCachedOrder(UINT32 cacheIndex, UINTN optionCount, UINT16 marker, const void* value, UINTN* offset,
                       UINTN* size) {
  if (value == nullptr || offset == nullptr || size == nullptr) return nullptr;
  UINT16 newEntry;
  __builtin_memcpy(&newEntry, value, sizeof(newEntry));
  const UINTN index = *offset / sizeof(UINT16);
  if (*offset % sizeof(UINT16) != 0 || index >= optionCount) return nullptr;
  PoolPtr<UINT16> order = AllocateZeroed<UINT16>(optionCount);
  if (!order) return nullptr;
  const ByteSpan cached = CachedBytes(cacheIndex);
  for (UINTN i = 0; i < optionCount; ++i) order.Get()[i] = CachedEntry(cached, i, marker);
  ApplyOrderEdit(std::span<UINT16>(order.Get(), optionCount), index, newEntry, marker);
  *offset = 0;
  *size = optionCount * sizeof(UINT16);
  return reinterpret_cast<UINT8*>(order.Release());
}

}  // namespace

void ApplyOrderEdit(std::span<UINT16> order, UINTN index, UINT16 value, UINT16 marker) {
  if (index >= order.size()) return;
  const UINT16 old = order[index];
  if (value == old) return;
  if (value == marker) {
    std::shift_left(order.begin() + index, order.end(), 1);
    order.back() = marker;
    return;
  }
  auto firstMarker = std::ranges::find(order, marker);
  auto held = std::ranges::find(order, value);
  if (old == marker) {
    if (held == order.end()) {
      *firstMarker = value;
    } else if (held < firstMarker) {
      std::shift_left(held, firstMarker, 1);
      *(firstMarker - 1) = value;
    } else {
      std::iter_swap(firstMarker, held);  // an option behind a marker comes forward
    }
    return;
  }
  order[index] = value;
  if (held != order.end() && held != order.begin() + index) *held = old;
}

UINT8* SetBootOrderEntry(const void* value, UINTN* offset, UINTN* size) {
  return EditCachedOrder(kBootOrderCacheIndex, BootOptions.Boot.Count(), BootOptions.BootDisabledMarker, value, offset,
                         size);
}

UINT8* SetDriverOrderEntry(const void* value, UINTN* offset, UINTN* size) {
  return EditCachedOrder(kDriverOrderCacheIndex, BootOptions.Driver.Count(), BootOptions.DriverDisabledMarker, value,
                         offset, size);
}

bool IsOptionDisabled(const BootOptionRecord& option, bool edited) {
  if (!edited) return !option.IsActive();
  const ByteSpan cached = CachedBytes(kBootOrderCacheIndex);
  const UINTN count = std::min(BootOptions.Boot.Count(), cached.size() / sizeof(UINT16));
  for (UINTN i = 0; i < count; ++i) {
    if (CachedEntry(cached, i, BootOptions.BootDisabledMarker) == option.OptionNumber) return false;
  }
  return true;
}

bool IsLegacyDeviceEntryDisabled(const BootOptionRecord& option, UINT16 device, bool edited) {
  if (IsOptionDisabled(option, edited) || device >= option.LegacyDeviceCount || !option.LegacyDevices) return true;
  const ByteSpan cached = CachedBytes(kLegacyDevOrderCacheIndex);
  auto length = ReadAt<UINT16>(cached, option.LegacyGroupOffset + kLegacyGroupLengthOffset);
  if (!length || *length == 0 || *length >= cached.size()) return true;
  const UINTN entriesStart = option.LegacyGroupOffset + kLegacyGroupEntriesOffset;
  const UINTN groupEntries = (*length - sizeof(UINT16)) / sizeof(UINT16);
  auto entry = [&](UINTN i) { return ReadAt<UINT16>(cached, entriesStart + i * sizeof(UINT16)); };
  if (!edited) return entry(device).value_or(BootOptions.BootDisabledMarker) == BootOptions.BootDisabledMarker;
  const UINT16 bbsIndex = option.LegacyDevices.Get()[device].BbsIndex;
  for (UINTN i = 0; i < std::min<UINTN>(option.LegacyDeviceCount, groupEntries); ++i) {
    if (entry(i) == bbsIndex) return false;
  }
  return true;
}
