// Copies of cached values for callers that keep their own, and the lookups
// of records and pages by position.
#include <algorithm>

#include "engine/ifr.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

UINT8* GetCachedVariableCopy(UINT32 index, UINTN* size) {
  if (VariableCache == nullptr || size == nullptr || index >= VariableCount()) return nullptr;
  const VariableCacheEntry& entry = VariableCache[index];
  if (entry.Buffer == nullptr || entry.Size == 0) return nullptr;
  const UINTN copied = (*size == 0 || *size > entry.Size) ? entry.Size : *size;
  auto* copy = static_cast<UINT8*>(EngineAllocatePool(copied));
  if (copy == nullptr) return nullptr;
  __builtin_memcpy(copy, entry.Buffer, copied);
  *size = copied;
  return copy;
}

UINT8* GetVariableCopy(UINT32 index, const CHAR16*, const EFI_GUID*, UINT32*, UINTN* size) {
  if (size == nullptr) return nullptr;
  if (index < VariableCount()) {
    UINTN wanted = *size;
    if (UINT8* copy = GetCachedVariableCopy(index, &wanted)) {
      *size = wanted;
      return copy;
    }
  }
  return ReadVariableFromStore(index, size);
}

VariableRecord* FindVariableByVarStoreId(UINT32, UINT32* index) {
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    VariableRecord* record = VariableRecordAt(i);
    if (record->VarStoreId != kFixedVarStoreId) continue;
    if (index != nullptr) *index = i;
    return record;
  }
  return nullptr;
}

EFI_STATUS GetPageRecord(UINT32 pageIndex, PageRecord** page) {
  if (SetupData.PageTable == nullptr || SetupData.PageRecordArea == nullptr) return EFI_NOT_READY;
  if (page == nullptr || pageIndex >= SetupData.PageTable->Count) return EFI_INVALID_PARAMETER;
  *page = reinterpret_cast<PageRecord*>(SetupData.PageRecordArea + SetupData.PageTable->Offsets[pageIndex]);
  return EFI_SUCCESS;
}

bool PageHasFlag10(UINT32 pageIndex) {
  PageRecord* page = nullptr;
  return !EFI_ERROR(GetPageRecord(pageIndex, &page)) && (page->Flags & kPageModal) != 0;
}
