// The snapshot of the stores and the caches built from it.
#include <optional>

#include "engine/boot_upcalls.h"
#include "engine/legacy_order.h"
#include "engine/memory.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

constinit VariableCacheEntry* VariableCache = nullptr;
constinit VariableCacheEntry* StandardDefaultsCache = nullptr;
constinit VariableCacheEntry* ManufacturingDefaultsCache = nullptr;
constinit VariableSnapshot Snapshot = {};
constinit ChangeFlags Changes = {};

namespace {

constexpr UINTN kDynamicPageCountBytes = 2;
constexpr UINT32 kLoadOptionActive = 0x1;
constexpr UINT32 kLoadOptionHidden = 0x8;

bool SnapshotIsStale() {
  return Snapshot.Entries == nullptr || Snapshot.Count != VariableCount() ||
         CurrentPostStatus <= PostStatus::SetupEntry;
}

EFI_STATUS ReadSnapshot() {
  FreeVariableSnapshot();
  const UINT32 count = VariableCount();
  auto* entries = static_cast<VariableCacheEntry*>(EngineAllocateZeroPool(count * sizeof(VariableCacheEntry)));
  if (entries == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < count; ++i) entries[i].Buffer = ReadVariableFromStore(i, &entries[i].Size);
  Snapshot = {entries, count};
  return EFI_SUCCESS;
}

// The platform's first two bytes of variable 18 follow the running cache,
// or the standard defaults before there is one.
void KeepDynamicPageCount(VariableCacheEntry& entry) {
  const UINT32 index = IndexOf(VariableIndex::DynamicPageCount);
  VariableCacheEntry* from = VariableCache != nullptr ? VariableCache : StandardDefaultsCache;
  if (from == nullptr) return;
  UINT8 bytes[kDynamicPageCountBytes] = {};
  if (EFI_ERROR(CopyCacheBytes(false, from, index, 0, sizeof(bytes), bytes))) return;
  __builtin_memcpy(entry.Buffer, bytes, entry.Size < sizeof(bytes) ? entry.Size : sizeof(bytes));
}

bool IsDisabledOption(std::optional<UINT32> attributes) {
  return attributes && (*attributes & (kLoadOptionActive | kLoadOptionHidden)) == 0;
}

void MarkDisabledOrderEntries(VariableCacheEntry& entry, bool driver) {
  if (entry.Buffer == nullptr || !BootOptionsLoaded()) return;
  for (UINTN at = 0; at + sizeof(UINT16) <= entry.Size; at += sizeof(UINT16)) {
    UINT16 number;
    __builtin_memcpy(&number, entry.Buffer + at, sizeof(number));
    if (!IsDisabledOption(driver ? DriverOptionAttributes(number) : BootOptionAttributes(number))) continue;
    const UINT16 marker = driver ? DriverDisabledMarker() : BootDisabledMarker();
    __builtin_memcpy(entry.Buffer + at, &marker, sizeof(marker));
  }
}

void MarkDisabledLegacyEntries(VariableCacheEntry& entry) {
  if (entry.Buffer == nullptr) return;
  const std::span<UINT8> value(entry.Buffer, entry.Size);
  ForEachLegacyGroupEntry(value, [](UINT16& device) {
    if ((device & 0xFF00) != 0) device = BootDisabledMarker();
  });
}

}  // namespace

void FreeCacheArray(VariableCacheEntry** cache, UINTN count) {
  if (cache == nullptr || *cache == nullptr) return;
  for (UINTN i = 0; i < count; ++i) IgnoreStatus(FreePoolAndClear(&(*cache)[i].Buffer));
  IgnoreStatus(FreePoolAndClear(cache));
}

void FreeVariableSnapshot() {
  FreeCacheArray(&Snapshot.Entries, Snapshot.Count);
  Snapshot.Count = 0;
}

void ReleaseVariableCache() { FreeCacheArray(&VariableCache, VariableCount()); }

EFI_STATUS BuildVariableCache(VariableCacheEntry** cache) {
  if (SnapshotIsStale()) {
    const EFI_STATUS status = ReadSnapshot();
    if (EFI_ERROR(status)) return status;
  }
  const UINT32 count = VariableCount();
  auto* built = static_cast<VariableCacheEntry*>(EngineAllocateZeroPool(count * sizeof(VariableCacheEntry)));
  if (built == nullptr) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < count; ++i) {
    VariableCacheEntry& stored = Snapshot.Entries[i];
    if (stored.Size == 0 || stored.Buffer == nullptr) continue;
    built[i].Buffer = static_cast<UINT8*>(EngineAllocatePool(stored.Size));
    if (built[i].Buffer == nullptr) {
      FreeCacheArray(&built, count);
      return EFI_OUT_OF_RESOURCES;
    }
    if (i == IndexOf(VariableIndex::DynamicPageCount)) KeepDynamicPageCount(stored);
    __builtin_memcpy(built[i].Buffer, stored.Buffer, stored.Size);
    built[i].Size = stored.Size;
  }
  *cache = built;
  return EFI_SUCCESS;
}

EFI_STATUS ReloadVariableCache(VariableCacheEntry** cache, const VariableCacheEntry* source) {
  if (cache == nullptr) return EFI_INVALID_PARAMETER;
  // The engine cannot run without variables; say so instead of building
  // an empty cache that every control would then miss.
  if (VariableCount() == 0) return EFI_NOT_READY;
  if (VariableCache != nullptr) FreeVariableSnapshot();
  FreeCacheArray(cache, VariableCount());
  EFI_STATUS status = BuildVariableCache(cache);
  if (EFI_ERROR(status)) return status;
  VariableCacheEntry* built = *cache;
  for (UINT32 i = 0; source != nullptr && i < VariableCount(); ++i) {
    if (built[i].Buffer != nullptr || source[i].Size == 0 || source[i].Buffer == nullptr) continue;
    built[i].Buffer = static_cast<UINT8*>(EngineAllocatePool(source[i].Size));
    if (built[i].Buffer == nullptr) {
      status = EFI_OUT_OF_RESOURCES;
      continue;
    }
    __builtin_memcpy(built[i].Buffer, source[i].Buffer, source[i].Size);
    built[i].Size = source[i].Size;
  }
  const UINT32 count = VariableCount();
  if (IndexOf(VariableIndex::BootOrder) < count)
    MarkDisabledOrderEntries(built[IndexOf(VariableIndex::BootOrder)], false);
  if (IndexOf(VariableIndex::DriverOrder) < count) {
    MarkDisabledOrderEntries(built[IndexOf(VariableIndex::DriverOrder)], true);
  }
  if (IndexOf(VariableIndex::LegacyDevOrder) < count) {
    MarkDisabledLegacyEntries(built[IndexOf(VariableIndex::LegacyDevOrder)]);
  }
  return status;
}
