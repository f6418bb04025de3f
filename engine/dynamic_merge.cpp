// Package lists that are added or removed while setup runs. An addition
// replays the live tables into the parser's work tables, parses the new
// form set behind them and merges again; a removal marks the list's pages
// removed and frees their controls until the update is finished.
#include "engine/dynamic_merge.h"

#include "engine/dynamic_pages.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/frontend_upcalls.h"
#include "engine/memory.h"
#include "engine/parse_tables.h"
#include "engine/refresh_events.h"
#include "engine/variables.h"

constinit EFI_HII_HANDLE LastRemovedHandle = nullptr;

namespace {

constexpr UINT32 kPackageLengthMask = 0x00FFFFFF;

FormSetHandleRecord* EntryOf(EFI_HII_HANDLE handle) {
  for (UINTN i = 0; i + 1 < Rebuild.EntryCount; ++i) {
    if (Rebuild.Entries[i].Handle == handle) return &Rebuild.Entries[i];
  }
  return nullptr;
}

// The live tables again as work tables, entry for entry, so that a parse
// appends behind them and the merges keep every index.
EFI_STATUS ReopenWorkTables() {
  const CountedTable* rows = SetupData.FormSetTable;
  for (UINT32 i = 0; rows != nullptr && i < rows->Count; ++i) {
    FormSetRow row;
    __builtin_memcpy(&row, reinterpret_cast<const UINT8*>(rows) + rows->Offsets[i], sizeof(row));
    if (EFI_STATUS status = AppendFormSetRecord(row); EFI_ERROR(status)) return status;
  }
  for (UINT32 i = 0; i < VariableCount(); ++i) {
    if (EFI_STATUS status = AppendVariableRecord(*VariableRecordAt(i)); EFI_ERROR(status)) return status;
  }
  PageRecord* page = nullptr;
  if (EFI_ERROR(FindPage(0, &page))) return EFI_NOT_READY;
  if (!WorkTables.rootPage.Append(page, PageRecordSize(page->ControlCount))) return EFI_OUT_OF_RESOURCES;
  // Removed pages are copied as they are: the parse may give them back.
  const bool pending = RemovalPendingFlag;
  RemovalPendingFlag = false;
  EFI_STATUS status = EFI_SUCCESS;
  for (UINT32 p = 1; !EFI_ERROR(status) && !EFI_ERROR(FindPage(p, &page)); ++p) {
    status = AppendPageRecord(*page, PageRecordSize(page->ControlCount));
  }
  RemovalPendingFlag = pending;
  return status;
}

EFI_STATUS ParseAndMergeFormSet(FormSetHandleRecord& entry) {
  if (EFI_STATUS status = ReopenWorkTables(); EFI_ERROR(status)) {
    DropWorkTables();
    return status;
  }
  const EFI_STATUS parsed = ParseFormSet(entry);
  Rebuild.DynamicMerge = true;
  EFI_STATUS status = MergeFormSetTables();
  if (!EFI_ERROR(status)) status = MergeVariableTables();
  if (!EFI_ERROR(status)) status = MergePageTables();
  Rebuild.DynamicMerge = false;
  return EFI_ERROR(status) ? status : parsed;
}

void CountDynamicPage(EFI_STATUS parsed) {
  if (parsed == EFI_SUCCESS) ++Rebuild.DynamicPageCounter;
  RecordDynamicPageCount();
}

EFI_STATUS GrowEntries(EFI_HII_HANDLE handle, PoolPtr<UINT8> package, UINTN exported) {
  PoolPtr<FormSetHandleRecord> grown = AllocateZeroed<FormSetHandleRecord>(Rebuild.EntryCount + 1);
  if (!grown) return EFI_OUT_OF_RESOURCES;
  const UINTN root = Rebuild.EntryCount - 1;
  __builtin_memcpy(grown.Get(), Rebuild.Entries, root * sizeof(FormSetHandleRecord));
  grown.Get()[root + 1] = Rebuild.Entries[root];
  FormSetHandleRecord& added = grown.Get()[root];
  added.Handle = handle;
  added.ExportedSize = exported;
  added.PackageSize = ReadAt<UINT32>(ByteSpan(package.Get(), sizeof(UINT32)), 0).value_or(0) & kPackageLengthMask;
  added.Package = package.Release();
  FreePoolBlock(Rebuild.Entries);
  Rebuild.Entries = grown.Release();
  ++Rebuild.EntryCount;
  return EFI_SUCCESS;
}

EFI_STATUS MergeEntry(FormSetHandleRecord& entry) {
  const UINT32 oldCount = VariableCount();
  ReadFormSetClassOpcodes(entry);
  const EFI_STATUS parsed = ParseAndMergeFormSet(entry);
  IgnoreStatus(ResizeVariableCaches(reinterpret_cast<UINT64>(entry.Handle), oldCount));
  CountDynamicPage(parsed);
  return parsed;
}

void FreeRemovedControls(UINT32 pageIndex) {
  ControlRecord* control = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(pageIndex, i, &control)); ++i) {
    if ((control->Flags & kControlRefreshByEvent) != 0) CloseRefreshEventOf(*control);
    control->HiiHandle = 0;
  }
}

}  // namespace

EFI_STATUS AddDynamicPackageList(EFI_HII_HANDLE handle, PoolPtr<UINT8> package, UINTN exported) {
  if (Rebuild.Entries == nullptr) return EFI_SUCCESS;
  if (FormSetHandleRecord* known = EntryOf(handle); known != nullptr && known->Package != nullptr) {
    return EFI_SUCCESS;
  }
  if (!package) package = FindFormSets(handle, &exported);
  if (!package) return EFI_SUCCESS;
  if (FormSetHandleRecord* known = EntryOf(handle)) {
    known->Package = package.Release();
    known->PackageSize = ReadAt<UINT32>(ByteSpan(known->Package, sizeof(UINT32)), 0).value_or(0) & kPackageLengthMask;
    known->ExportedSize = exported;
    known->Parsed = 0;
    return MergeEntry(*known);
  }
  if (EFI_STATUS status = GrowEntries(handle, std::move(package), exported); EFI_ERROR(status)) return status;
  return MergeEntry(Rebuild.Entries[Rebuild.EntryCount - 2]);
}

EFI_STATUS RemoveDynamicPackageList(EFI_HII_HANDLE handle) {
  FormSetHandleRecord* entry = EntryOf(handle);
  if (entry == nullptr) return EFI_SUCCESS;
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle != reinterpret_cast<UINT64>(handle)) continue;
    FreeRemovedControls(p);
    if (p == CurrentPageIndex) RemovedCurrentPage = {page->HiiHandle, page->FormId, 1};
    page->HiiHandle = kRemovedPageHandle;
  }
  if (Rebuild.DynamicPageCounter > 0) --Rebuild.DynamicPageCounter;
  RecordDynamicPageCount();
  FreePoolBlock(entry->Package);
  *entry = {.Package = nullptr,
            .PackageSize = 0,
            .Handle = handle,
            .Class = 0,
            .ExportedSize = 0,
            .Parsed = 0,
            .SubClass = 0};
  LastRemovedHandle = handle;
  RemovalPendingFlag = true;
  return EFI_SUCCESS;
}

EFI_STATUS FinishDynamicPageUpdate() {
  if (RemovalPendingFlag && LastRemovedHandle != nullptr) {
    IgnoreStatus(ResizeVariableCaches(reinterpret_cast<UINT64>(LastRemovedHandle), VariableCount()));
    LastRemovedHandle = nullptr;
    RemovalPendingFlag = false;
  }
  PageRecord* page = nullptr;
  if (EFI_ERROR(FindPage(0, &page))) return EFI_UNSUPPORTED;
  for (UINT32 p = 1; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (page->HiiHandle == kRemovedPageHandle) page->HiiHandle = 0;
  }
  return EFI_SUCCESS;
}
