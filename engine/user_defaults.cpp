#include "engine/user_defaults.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

namespace {

constexpr UINTN kNameFieldBytes = kVariableNameChars * sizeof(CHAR16);
static_assert(sizeof(UINT32) + sizeof(UINT16) + sizeof(EFI_GUID) + kNameFieldBytes == kUserDefaultsHeaderSize);

bool IsExcluded(UINT32 index) {
  return std::ranges::find(kUserDefaultsExcluded, index) != std::end(kUserDefaultsExcluded);
}

bool SameVariable(const VariableRecord& record, const UserDefaultsRecord& saved) {
  return record.Guid == saved.Guid && CompareMem(record.Name, saved.NameField.data(), kNameFieldBytes) == 0;
}

// The cache entry that a saved record belongs to: its own index when that
// still holds the same variable of the same size, else the first variable
// of the same size, GUID and name anywhere in the table.
VariableCacheEntry* TargetOf(const UserDefaultsRecord& saved) {
  const UINT32 count = VariableCount();
  const UINTN size = saved.Data.size();
  if (saved.VariableIndex < count && VariableCache[saved.VariableIndex].Size == size &&
      SameVariable(*VariableRecordAt(saved.VariableIndex), saved)) {
    return &VariableCache[saved.VariableIndex];
  }
  for (UINT32 i = 0; i < count; ++i) {
    const VariableRecord& record = *VariableRecordAt(i);
    if (record.Size == size && SameVariable(record, saved)) return &VariableCache[i];
  }
  return nullptr;
}

// A target shorter than the saved data (or not loaded) grows to hold it.
bool FitTarget(VariableCacheEntry& target, UINTN size) {
  if (target.Buffer != nullptr && target.Size >= size) return true;
  void* grown = ReallocateBuffer(target.Buffer, target.Buffer == nullptr ? 0 : target.Size, size);
  if (grown == nullptr) return false;
  target = {static_cast<UINT8*>(grown), size};
  return true;
}

void PutRecord(UINT8*& at, UINT32 index, const VariableRecord& record, const VariableCacheEntry& entry) {
  const UINT16 size = static_cast<UINT16>(entry.Size);
  __builtin_memcpy(at, &index, sizeof(index));
  __builtin_memcpy(at + 4, &size, sizeof(size));
  __builtin_memcpy(at + 6, &record.Guid, sizeof(EFI_GUID));
  __builtin_memcpy(at + 22, record.Name, kNameFieldBytes);
  if (entry.Size != 0) __builtin_memcpy(at + kUserDefaultsHeaderSize, entry.Buffer, entry.Size);
  at += kUserDefaultsHeaderSize + entry.Size;
}

// A value that a UINT16 cannot size does not fit a record.
bool Saved(UINT32 index) { return !IsExcluded(index) && VariableCache[index].Size <= 0xFFFF; }

}  // namespace

std::optional<UserDefaultsRecord> ReadUserDefaultsRecord(ByteReader& reader) {
  ByteReader probe = reader;
  auto index = probe.Read<UINT32>();
  auto size = probe.Read<UINT16>();
  auto guid = probe.Read<EFI_GUID>();
  auto name = probe.Take(kNameFieldBytes);
  if (!index || !size || !guid || !name) return std::nullopt;
  auto data = probe.Take(*size);
  if (!data) return std::nullopt;
  reader = probe;
  return UserDefaultsRecord{*index, *guid, *name, *data};
}

UINT32 UserDefaultsRecordLimit(ByteReader& reader) {
  const UINT32 count = reader.Read<UINT32>().value_or(0);
  return static_cast<UINT32>(std::min<UINTN>(count, reader.Remaining() / kUserDefaultsHeaderSize));
}

EFI_STATUS SaveUserDefaults() {
  const UINT32 slot = IndexOf(VariableIndex::UserDefaults);
  if (VariableCache == nullptr || slot >= VariableCount()) return EFI_NOT_READY;
  IgnoreStatus(FreePoolAndClear(&VariableCache[slot].Buffer));
  VariableCache[slot].Size = 0;
  UINTN size = sizeof(UINT32);
  UINT32 count = 0;
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    if (!Saved(i)) continue;
    size += kUserDefaultsHeaderSize + VariableCache[i].Size;
    ++count;
  }
  auto* image = static_cast<UINT8*>(EngineAllocateZeroPool(size));
  if (image == nullptr) return EFI_OUT_OF_RESOURCES;
  __builtin_memcpy(image, &count, sizeof(count));
  UINT8* at = image + sizeof(count);
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    if (Saved(i)) PutRecord(at, i, *VariableRecordAt(i), VariableCache[i]);
  }
  VariableCache[slot] = {image, size};
  return WriteVariableToStore(slot, image, size);
}

void RestoreUserDefaults() {
  const UINT32 slot = IndexOf(VariableIndex::UserDefaults);
  if (VariableCache == nullptr || slot >= VariableCount()) return;
  const VariableCacheEntry& image = VariableCache[slot];
  if (image.Buffer == nullptr || image.Size == 0) return;
  ByteReader reader(image.Buffer, image.Size);
  const UINT32 count = UserDefaultsRecordLimit(reader);
  for (UINT32 k = 0; k < count; ++k) {
    auto saved = ReadUserDefaultsRecord(reader);
    if (!saved) break;
    if (saved->VariableIndex == slot) continue;
    VariableCacheEntry* target = TargetOf(*saved);
    if (target == nullptr || target == &image || !FitTarget(*target, saved->Data.size())) continue;
    if (!saved->Data.empty()) __builtin_memcpy(target->Buffer, saved->Data.data(), saved->Data.size());
  }
  UserDefaultsRestoredHook();
  Changes.ResetNeededFlag = 1;
}
