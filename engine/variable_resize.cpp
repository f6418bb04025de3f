// Growth of the caches when forms that bring new variables appear at run
// time: the new entries are read from their stores, and their value is
// also their default until the forms' defaults are applied. The added
// pages then get their items and their defaults.
#include "engine/form_parse.h"
#include "engine/forms_sources.h"
#include "engine/frontend_upcalls.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "platform/owned.h"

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

// Reads the new variables; `missing` learns which no store held.
void ReadNewVariables(UINT32 oldCount, UINT32 count, bool* missing) {
  for (UINT32 i = oldCount; i < count; ++i) {
    VariableCache[i].Buffer = ReadVariableFromStore(i, &VariableCache[i].Size);
    if (missing != nullptr) missing[i - oldCount] = VariableCache[i].Buffer == nullptr;
    CopyAsDefault(VariableCache[i], StandardDefaultsCache, i);
    CopyAsDefault(VariableCache[i], ManufacturingDefaultsCache, i);
  }
}

// Handle 0 is the full rebuild's own growth, whose pages the rebuild binds.
void BindAddedPages(UINT64 handle, const NewVariables& added) {
  if (handle == 0 || handle == kRemovedPageHandle) return;
  PageRecord* page = nullptr;
  for (UINT32 p = 1; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle != handle) continue;
    if ((page->Flags & kPageDynamicTopLevel) != 0 && page->ParentPageIndex == 0) {
      page->ParentPageIndex = DynamicPageParentIndex;
    }
    BuildFormPageItems(p, p + 1);
    IgnoreStatus(ApplyPageControlDefaults(p, added));
  }
}

// The page of the same package list and form id, else the dynamic pages'
// parent, takes the place of a page on screen that went away.
void ReopenRemovedPage() {
  if (RemovedCurrentPage.Marked == 0) return;
  UINT32 target = DynamicPageParentIndex;
  PageRecord* page = nullptr;
  for (UINT32 p = 1; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle == RemovedCurrentPage.HiiHandle && page->FormId == RemovedCurrentPage.FormId) {
      target = p;
      break;
    }
  }
  OpenFormPage(target);
  RemovedCurrentPage.Marked = 0;
}

}  // namespace

EFI_STATUS ResizeVariableCaches(UINT64 handle, UINT32 oldCount) {
  const UINT32 count = VariableCount();
  PoolPtr<bool> missing;
  if (count > oldCount) {
    for (VariableCacheEntry** cache : {&VariableCache, &StandardDefaultsCache, &ManufacturingDefaultsCache}) {
      const EFI_STATUS status = GrowCache(cache, oldCount, count);
      if (EFI_ERROR(status)) return status;
    }
    if (VariableCache == nullptr) return EFI_SUCCESS;
    // The first new index is the old count itself.
    missing = AllocateZeroed<bool>(count - oldCount);
    ReadNewVariables(oldCount, count, missing.Get());
  }
  if (VariableCache == nullptr) return EFI_SUCCESS;
  const NewVariables added{oldCount, missing.Get(), count > oldCount ? count - oldCount : 0};
  BindAddedPages(handle, added);
  ReopenRemovedPage();
  return EFI_SUCCESS;
}
