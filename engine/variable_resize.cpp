// Growth of the caches when forms that bring new variables appear at run
// time: the new entries are read from their stores, and their value is
// also their default until the forms' defaults are applied.
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

namespace {

EFI_STATUS GrowCache(VariableCacheEntry** cache, UINT32 oldCount, UINT32 count) {
  if (*cache == nullptr) return EFI_SUCCESS;
  void* grown = ReallocateBuffer(*cache, oldCount * sizeof(VariableCacheEntry), count * sizeof(VariableCacheEntry));
  if (grown == nullptr) return EFI_OUT_OF_RESOURCES;
  *cache = static_cast<VariableCacheEntry*>(grown);
  return EFI_SUCCESS;
}

void CopyAsDefault(const VariableCacheEntry& value, VariableCacheEntry* cache, UINT32 index) {
  if (cache == nullptr || value.Buffer == nullptr || value.Size == 0) return;
  auto* copy = static_cast<UINT8*>(EngineAllocatePool(value.Size));
  if (copy == nullptr) return;
  __builtin_memcpy(copy, value.Buffer, value.Size);
  cache[index] = {copy, value.Size};
}

}  // namespace

EFI_STATUS ResizeVariableCaches(UINT64, UINT32 oldCount) {
  const UINT32 count = VariableCount();
  if (count <= oldCount) return EFI_SUCCESS;
  for (VariableCacheEntry** cache : {&VariableCache, &StandardDefaultsCache, &ManufacturingDefaultsCache}) {
    const EFI_STATUS status = GrowCache(cache, oldCount, count);
    if (EFI_ERROR(status)) return status;
  }
  if (VariableCache == nullptr) return EFI_SUCCESS;
  // The first new index is the old count itself.
  for (UINT32 i = oldCount; i < count; ++i) {
    VariableCache[i].Buffer = ReadVariableFromStore(i, &VariableCache[i].Size);
    CopyAsDefault(VariableCache[i], StandardDefaultsCache, i);
    CopyAsDefault(VariableCache[i], ManufacturingDefaultsCache, i);
  }
  return EFI_SUCCESS;
}
