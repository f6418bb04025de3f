#include "engine/parse_tables.h"

#include "engine/dynamic_pages.h"
#include "engine/upcalls.h"
#include "platform/uefi/simple_text_out.h"

// The work tables live as long as the image; the rebuild and the reset
// release their buffers explicitly.
[[clang::no_destroy]] constinit ParseWorkTables WorkTables{};
[[clang::no_destroy]] constinit GrowBuffer ControlArea{4096, 4096};
constinit UINT32 LastAppendedVariable = 0;
constinit UINT32 RootLinkCount = 0;
constinit bool RemovalPendingFlag = false;

namespace {

constexpr UINTN kControlAlignment = 8;
constexpr UINT64 kFreeRecordHandle = 0;
constexpr UINTN kPageGrowth = 4096;
constexpr UINTN kPageGrowthMask = 0xFFF;

// With removals pending, a free record of the same size is taken first.
std::optional<UINT32> ReuseFreeControl(UINTN size) {
  for (UINTN at = 0; at + sizeof(ControlRecord) <= ControlArea.Used();) {
    auto* c = reinterpret_cast<ControlRecord*>(ControlArea.Data() + at);
    const UINTN recordSize = ControlRecordSize(c->DefaultWidth, c->DefaultCount);
    if (c->HiiHandle == kFreeRecordHandle && recordSize == size) return static_cast<UINT32>(at);
    at += (recordSize + kControlAlignment - 1) & ~(kControlAlignment - 1);
  }
  return std::nullopt;
}

// A large page record grows the page area by its own size, rounded down
// to 4 KiB, plus one step.
EFI_STATUS ReservePageRoom(UINTN size) {
  size += alignof(PageRecord);
  if (size <= kPageGrowth) return WorkTables.pages.Reserve(size);
  return WorkTables.pages.Reserve((size & ~kPageGrowthMask) + kPageGrowth);
}

}  // namespace

EFI_STATUS AppendControlRecord(const ControlRecord& record, UINTN size, UINT32* offset) {
  if (RemovalPendingFlag) {
    if (auto reused = ReuseFreeControl(size)) {
      __builtin_memcpy(ControlArea.Data() + *reused, &record, size);
      *offset = *reused;
      return EFI_SUCCESS;
    }
  }
  auto at = ControlArea.Append(&record, size, kControlAlignment);
  if (!at || *at > 0xFFFFFFFFu) return EFI_OUT_OF_RESOURCES;
  *offset = static_cast<UINT32>(*at);
  return EFI_SUCCESS;
}

EFI_STATUS AppendPageRecord(const PageRecord& page, UINTN size) {
  if (RemovalPendingFlag && ReuseRemovedPage(page, size)) return EFI_SUCCESS;
  if (!WorkTables.pageOffsets.InUse()) {
    if (EFI_STATUS status = WorkTables.pageOffsets.Start(1); EFI_ERROR(status)) return status;
  }
  if (EFI_STATUS status = ReservePageRoom(size); EFI_ERROR(status)) return status;
  // Aligned, so that readers may take the record as a PageRecord.
  auto at = WorkTables.pages.Append(&page, size, alignof(PageRecord));
  if (!at) return EFI_OUT_OF_RESOURCES;
  return WorkTables.pageOffsets.Push(static_cast<UINT32>(*at));
}

PageRecord* PageUnderConstruction(GrowBuffer& page) {
  if (page.Used() < offsetof(PageRecord, ControlOffsets)) return nullptr;
  return reinterpret_cast<PageRecord*>(page.Data());
}

EFI_STATUS AppendPageEntry(GrowBuffer& page, const PageRecord& head, UINT32 controlOffset) {
  if (!page.InUse() || page.Used() == 0) {
    // The head, and the used size at the first offset slot.
    const UINTN size =
        head.ControlCount == 0 ? offsetof(PageRecord, ControlOffsets) : PageRecordSize(head.ControlCount);
    if (!page.Append(&head, size)) return EFI_OUT_OF_RESOURCES;
  }
  if (!page.Append(&controlOffset, sizeof(controlOffset))) return EFI_OUT_OF_RESOURCES;
  ++PageUnderConstruction(page)->ControlCount;
  return EFI_SUCCESS;
}

EFI_STATUS AppendVariableRecord(const VariableRecord& record) {
  auto at = WorkTables.variables.Append(&record, sizeof(record));
  if (!at) return EFI_OUT_OF_RESOURCES;
  if (EFI_STATUS status = WorkTables.variableOffsets.Push(static_cast<UINT32>(*at)); EFI_ERROR(status)) {
    IgnoreStatus(WorkTables.variables.SetUsed(*at));
    return status;
  }
  LastAppendedVariable = WorkTables.variableOffsets.Count() - 1;
  if (WorkTables.variableOffsets.Count() > kMaximumVariables) {
    IgnoreStatus(ShowUnrecoverableError(u"Reached QDM Maximum supported variables"));
  }
  return EFI_SUCCESS;
}

EFI_STATUS AppendFormSetRecord(const FormSetRow& row) {
  auto at = WorkTables.formSetRows.Append(&row, sizeof(row));
  if (!at) return EFI_OUT_OF_RESOURCES;
  return WorkTables.formSetOffsets.Push(static_cast<UINT32>(*at));
}

std::optional<UINT16> FindOrAddFormSetRow(const EFI_GUID& guid, UINT16 classId, UINT16 subClass) {
  const UINT32 count = WorkTables.formSetOffsets.Count();
  for (UINT32 i = 0; i < count; ++i) {
    FormSetRow row;
    __builtin_memcpy(&row, WorkTables.formSetRows.Data() + WorkTables.formSetOffsets.At(i), sizeof(row));
    if (row.Guid == guid && row.Class == classId && row.SubClass == subClass) return static_cast<UINT16>(i);
  }
  if (EFI_ERROR(AppendFormSetRecord({guid, classId, subClass}))) return std::nullopt;
  return static_cast<UINT16>(count);
}

UINT32 WorkVariableCount() { return WorkTables.variableOffsets.Count(); }

VariableRecord* WorkVariable(UINT32 index) {
  if (index >= WorkVariableCount()) return nullptr;
  return reinterpret_cast<VariableRecord*>(WorkTables.variables.Data() + WorkTables.variableOffsets.At(index));
}

ControlRecord* ControlAt(UINT32 offset) {
  if (UINTN{offset} + sizeof(ControlRecord) > ControlArea.Used()) return nullptr;
  return reinterpret_cast<ControlRecord*>(ControlArea.Data() + offset);
}

void ResetWorkTables() {
  DropWorkTables();
  ControlArea.Reset();
  RootLinkCount = 0;
}

void DropWorkTables() {
  WorkTables.pageOffsets.Reset();
  WorkTables.rootPage.Reset();
  WorkTables.pages.Reset();
  WorkTables.variableOffsets.Reset();
  WorkTables.variables.Reset();
  WorkTables.formSetOffsets.Reset();
  WorkTables.formSetRows.Reset();
}

EFI_STATUS ShowUnrecoverableError(const CHAR16* message) {
  constexpr UINTN kTimeoutSeconds = 20;
  EFI_STATUS status = PostManagerServices().ShowInfoBox(u" Unrecoverable Error", message, kTimeoutSeconds, nullptr);
  if (status == EFI_SUCCESS) return status;
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = LibraryServices.SystemTable ? SystemTable().ConOut : nullptr;
  if (out != nullptr) IgnoreStatus(out->OutputString(out, message));
  return status;
}
