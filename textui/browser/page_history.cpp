// The pages visited, each with the page it was entered from, so that
// Escape can go back the way the user came.
#include "engine/memory.h"
#include "textui/browser/browser.h"

constinit PageHistoryState PageHistory = {};

namespace {

constexpr UINT32 kHistoryGrowth = 20;

bool SamePage(const PageObject& page, UINT64 handle, UINT32 formId) {
  return page.Page.HiiHandle == handle && page.Page.FormId == formId;
}

void CutHistory(UINT32 used) {
  for (UINT32 i = used; i < PageHistory.Used; ++i) PageHistory.Entries[i] = {};
  PageHistory.Used = used;
}

bool GrowHistory() {
  const UINTN size = PageHistory.Capacity * sizeof(PageHistoryEntry);
  auto* grown = static_cast<PageHistoryEntry*>(
      ReallocateBuffer(PageHistory.Entries, size, size + kHistoryGrowth * sizeof(PageHistoryEntry)));
  if (grown == nullptr) return false;
  PageHistory.Entries = grown;
  PageHistory.Capacity += kHistoryGrowth;
  return true;
}

}  // namespace

void ClearPageHistory() {
  IgnoreStatus(FreePoolAndClear(&PageHistory.Entries));
  PageHistory = {};
}

EFI_STATUS FindPreviousPage(UINT32 pageIndex, UINT32* previous, UINT32* position) {
  const PageObject* page = PageObjectAt(pageIndex);
  if (page == nullptr || PageHistory.Used == 0) return EFI_NOT_FOUND;
  for (UINT32 i = 0; i < PageHistory.Used; ++i) {
    const PageHistoryEntry& entry = PageHistory.Entries[i];
    if (!SamePage(*page, entry.HiiHandle, entry.FormId)) continue;
    if (entry.FromHiiHandle == 0 && entry.FromFormId == 0) {
      *position = 0;
      *previous = 0;
      return EFI_NOT_FOUND;
    }
    for (UINT32 p = PageHistory.BasePage; p < ActiveApplication->PageCount; ++p) {
      const PageObject* candidate = PageObjectAt(p);
      if (candidate == nullptr || !SamePage(*candidate, entry.FromHiiHandle, entry.FromFormId)) continue;
      *previous = candidate->Page.PageIndex;
      *position = i;
      return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS RecordPageVisit(UINT32 from, UINT32 to) {
  if (from == to || ActiveApplication == nullptr) return EFI_SUCCESS;
  if (PageHistory.Entries == nullptr) {
    PageHistory.Capacity = ActiveApplication->PageCount + kHistoryGrowth;
    PageHistory.Entries =
        static_cast<PageHistoryEntry*>(EngineAllocateZeroPool(PageHistory.Capacity * sizeof(PageHistoryEntry)));
    if (PageHistory.Entries == nullptr) {
      PageHistory = {};
      return EFI_OUT_OF_RESOURCES;
    }
    PageHistory.BasePage = static_cast<UINT16>(to);
  }
  const PageObject* target = PageObjectAt(to);
  if (target == nullptr) return EFI_ABORTED;
  UINT32 previous = 0;
  UINT32 position = ~0U;
  if (!EFI_ERROR(FindPreviousPage(to, &previous, &position))) {
    CutHistory(position + 1);
    return EFI_SUCCESS;
  }
  if (position == 0) {
    CutHistory(1);
    return EFI_SUCCESS;
  }
  if (PageHistory.Used == PageHistory.Capacity && !GrowHistory()) {
    PageHistory.Used = 0;
    return EFI_OUT_OF_RESOURCES;
  }
  PageHistoryEntry entry{};
  entry.HiiHandle = target->Page.HiiHandle;
  entry.FormId = target->Page.FormId;
  if (PageHistory.Used > 0) {
    const PageHistoryEntry& last = PageHistory.Entries[PageHistory.Used - 1];
    entry.FromHiiHandle = last.HiiHandle;
    entry.FromFormId = last.FormId;
  }
  PageHistory.Entries[PageHistory.Used++] = entry;
  return EFI_SUCCESS;
}
