// The work tables become the live ones: each merge makes one allocation of
// an offset list and its records, frees the work tables and points the live
// table at the new allocation.
#include <algorithm>

#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/ifr_walk.h"
#include "engine/parse_tables.h"
#include "engine/variables.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kRecordAlignment = 8;

constexpr UINTN Aligned(UINTN size) { return (size + kRecordAlignment - 1) & ~(kRecordAlignment - 1); }

// Offset list, then the records; every offset moves by the list's size.
UINT8* MergeTable(OffsetList& offsets, GrowBuffer& records) {
  const UINT32 count = offsets.InUse() ? offsets.Count() : 0;
  const UINTN listSize = Aligned(sizeof(UINT32) * (1 + UINTN{count}));
  PoolPtr<UINT8> table = AllocateZeroed<UINT8>(listSize + records.Used());
  if (!table) return nullptr;
  auto* counted = reinterpret_cast<CountedTable*>(table.Get());
  counted->Count = count;
  for (UINT32 i = 0; i < count; ++i) counted->Offsets[i] = static_cast<UINT32>(listSize + offsets.At(i));
  if (records.Used() != 0) __builtin_memcpy(table.Get() + listSize, records.Data(), records.Used());
  offsets.Reset();
  records.Reset();
  return table.Release();
}

void Replace(UINT8*& owned, UINT8* merged) {
  FreePoolBlock(owned);
  owned = merged;
}

}  // namespace

EFI_STATUS MergeFormSetTables() {
  const bool empty = !WorkTables.formSetOffsets.InUse() && !WorkTables.formSetRows.InUse();
  UINT8* merged = empty ? nullptr : MergeTable(WorkTables.formSetOffsets, WorkTables.formSetRows);
  if (!empty && merged == nullptr) return EFI_OUT_OF_RESOURCES;
  Replace(Rebuild.FormSetArea, merged);
  auto* table = reinterpret_cast<CountedTable*>(merged);
  SetupData.FormSetTable = table;
  SetupData.FirstFormSet =
      (table == nullptr || table->Count == 0) ? nullptr : reinterpret_cast<FormSetRow*>(merged + table->Offsets[0]);
  return EFI_SUCCESS;
}

EFI_STATUS MergeVariableTables() {
  // The caches may already hold the entries of an earlier rebuild, which
  // the reset to the static table does not shrink.
  const UINT32 cached = std::max(VariableCount(), Rebuild.CacheEntries);
  UINT8* merged = MergeTable(WorkTables.variableOffsets, WorkTables.variables);
  if (merged == nullptr) return EFI_OUT_OF_RESOURCES;
  Replace(Rebuild.VariableArea, merged);
  SetupData.VariableTable = reinterpret_cast<CountedTable*>(merged);
  Rebuild.CacheEntries = std::max(cached, VariableCount());
  // Variables that the forms brought get cache entries of their own.
  if (!Rebuild.DynamicMerge && VariableCount() > cached && VariableCache != nullptr) {
    return ResizeVariableCaches(0, cached);
  }
  return EFI_SUCCESS;
}

EFI_STATUS MergePageTables() {
  OffsetList& offsets = WorkTables.pageOffsets;
  if (!offsets.InUse() && EFI_ERROR(offsets.Start(1))) return EFI_OUT_OF_RESOURCES;
  const UINT32 count = offsets.Count();
  const UINTN listSize = Aligned(sizeof(UINT32) * (1 + UINTN{count}));
  // The root page keeps its one offset slot even without controls.
  const UINTN rootUsed = WorkTables.rootPage.Used();
  const UINTN rootSize = Aligned(rootUsed < sizeof(PageRecord) ? sizeof(PageRecord) : rootUsed);
  const UINTN pagesUsed = WorkTables.pages.Used();
  PoolPtr<UINT8> area = AllocateZeroed<UINT8>(listSize + rootSize + pagesUsed);
  if (!area) return EFI_OUT_OF_RESOURCES;
  auto* table = reinterpret_cast<CountedTable*>(area.Get());
  table->Count = count;
  table->Offsets[0] = static_cast<UINT32>(listSize);
  for (UINT32 i = 1; i < count; ++i) table->Offsets[i] = static_cast<UINT32>(listSize + rootSize + offsets.At(i));
  if (rootUsed != 0) __builtin_memcpy(area.Get() + listSize, WorkTables.rootPage.Data(), rootUsed);
  if (WorkTables.pages.Used() != 0) {
    __builtin_memcpy(area.Get() + listSize + rootSize, WorkTables.pages.Data(), WorkTables.pages.Used());
  }
  offsets.Reset();
  WorkTables.rootPage.Reset();
  WorkTables.pages.Reset();
  Replace(Rebuild.PageArea, area.Release());
  Rebuild.PageAreaSize = listSize + rootSize + pagesUsed;
  SetupData.PageTable = reinterpret_cast<CountedTable*>(Rebuild.PageArea);
  SetupData.PageRecordArea = Rebuild.PageArea;
  BindFormsSources();
  IgnoreStatus(ResolveRefDestinations());
  IgnoreStatus(IndexLiveQuestions());
  return EFI_SUCCESS;
}

EFI_STATUS FindPageByFormSetGuid(const EFI_GUID& guid, EFI_FORM_ID formId, UINT32* pageIndex) {
  if (SetupData.PageTable == nullptr || SetupData.FormSetTable == nullptr) return EFI_INVALID_PARAMETER;
  PageRecord* page = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPage(i, &page)); ++i) {
    EFI_GUID rowGuid{};
    if (page->HiiHandle == 0 || page->FormId != formId) continue;
    if (Forms.formSetGuid == nullptr || EFI_ERROR(Forms.formSetGuid(page->FormSetRow, &rowGuid))) continue;
    if (rowGuid == guid) {
      *pageIndex = i;
      return EFI_SUCCESS;
    }
  }
  return EFI_INVALID_PARAMETER;
}
