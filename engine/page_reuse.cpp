// A form set that comes back while its removal is pending takes the slots
// of its old pages: the page keeps its index, so that what the front end
// and the user remembered of it (the page on screen, favourites) still
// points at it. A page fits a removed one of its form with as many
// controls; it is then not appended, and every page index that the parse
// had handed out behind it moves down by one.
#include "engine/dynamic_pages.h"
#include "engine/form_parse_internal.h"
#include "engine/parse_tables.h"

constinit FormSetParse* ActiveFormSetParse = nullptr;

namespace {

PageRecord* WorkPage(UINT32 index) {
  if (index >= WorkTables.pageOffsets.Count()) return nullptr;
  return reinterpret_cast<PageRecord*>(WorkTables.pages.Data() + WorkTables.pageOffsets.At(index));
}

ControlRecord* WorkControl(const PageRecord& page, UINT32 position) {
  return reinterpret_cast<ControlRecord*>(ControlArea.Data() + page.ControlOffsets[position]);
}

template <typename Visit>
void ForEachControl(const PageRecord& page, Visit visit) {
  for (UINT32 i = 0; i < page.ControlCount; ++i) visit(*WorkControl(page, i));
}

// Every work page of the package list, the new page not among them yet.
template <typename Visit>
void ForEachPageOf(UINT64 handle, Visit visit) {
  for (UINT32 p = 1; p < WorkTables.pageOffsets.Count(); ++p) {
    PageRecord* page = WorkPage(p);
    if (page != nullptr && page->HiiHandle == handle) visit(*page);
  }
}

UINT16 Moved(UINT16 index, UINT16 given, UINT16 taken) {
  if (index == given) return taken;
  return index > given ? static_cast<UINT16>(index - 1) : index;
}

// The new page and the links to it take the removed page's index.
void TakeOverRemovedPage(PageRecord& removed, const PageRecord& page, UINTN size) {
  const UINT16 given = page.PageIndex;
  const UINT16 taken = removed.PageIndex;
  ForEachControl(page, [&](ControlRecord& c) {
    if (c.DestinationPage == given) c.DestinationPage = taken;
    c.PageIndex = taken;
  });
  ForEachPageOf(page.HiiHandle, [&](PageRecord& other) {
    ForEachControl(other, [&](ControlRecord& c) {
      if (c.DestinationPage == given) c.DestinationPage = taken;
    });
    if (other.ParentPageIndex == given) other.ParentPageIndex = taken;
  });
  __builtin_memcpy(&removed, &page, size);
  removed.PageIndex = taken;
}

// The indices that the parse handed out behind the new page move down.
void CloseTheGap(UINT64 handle, UINT16 given, UINT16 taken) {
  if (FormSetParse* fs = ActiveFormSetParse) {
    auto* rows = reinterpret_cast<FormMapRow*>(fs->formMap.Data());
    for (UINTN i = 0; i < fs->formMap.Used() / sizeof(FormMapRow); ++i) {
      rows[i].page = Moved(rows[i].page, given, taken);
      rows[i].parent = Moved(rows[i].parent, given, taken);
    }
  }
  ForEachPageOf(handle, [&](PageRecord& other) {
    other.ParentPageIndex = Moved(other.ParentPageIndex, given, taken);
    ForEachControl(other, [&](ControlRecord& c) {
      if (c.DestinationPage != kNoDestinationPage) c.DestinationPage = Moved(c.DestinationPage, given, taken);
    });
  });
}

}  // namespace

bool ReuseRemovedPage(const PageRecord& page, UINTN size) {
  for (UINT32 p = 1; p < WorkTables.pageOffsets.Count(); ++p) {
    PageRecord* removed = WorkPage(p);
    if (removed == nullptr || removed->HiiHandle != kRemovedPageHandle || removed->FormId != page.FormId) continue;
    // The links to the form already lead to the index the page is given.
    if (removed->ControlCount != page.ControlCount) return false;
    const UINT16 given = page.PageIndex;
    const UINT16 taken = static_cast<UINT16>(p);
    TakeOverRemovedPage(*removed, page, size);
    CloseTheGap(removed->HiiHandle, given, taken);
    return true;
  }
  return false;
}
