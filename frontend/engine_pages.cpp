// The engine's page records as the front end finds them, and the title
// path of a page.
#include <cstring>

#include "engine/engine.h"
#include "engine/forms_rebuild.h"
#include "engine/forms_sources.h"
#include "engine/ifr.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/engine_items.h"

namespace {

// Pages above this index have a parent worth naming in a path.
constexpr UINT16 kTopLevelParent = 1;

bool IsLivePage(const PageRecord& page) { return page.HiiHandle != 0 && page.HiiHandle != kRemovedPageHandle; }

// Appends `text` (and a separator before it when the path is not empty).
PoolPtr<CHAR16> Joined(PoolPtr<CHAR16> path, const CHAR16* text) {
  const UINTN head = path ? StringLength(path.Get()) : 0;
  const UINTN tail = StringLength(text);
  const UINTN separator = head != 0 ? 1 : 0;
  auto joined = AllocateZeroed<CHAR16>(head + separator + tail + 1);
  if (!joined) return path;
  if (head != 0) std::memcpy(joined.Get(), path.Get(), head * sizeof(CHAR16));
  if (separator != 0) joined.Get()[head] = u'\\';
  std::memcpy(joined.Get() + head + separator, text, tail * sizeof(CHAR16));
  return joined;
}

}  // namespace

UINT32 EnginePageCount() { return SetupData.PageTable != nullptr ? SetupData.PageTable->Count : 0; }

PageRecord* EnginePageAt(UINT32 index) {
  PageRecord* page = nullptr;
  return EFI_ERROR(GetPageRecord(index, &page)) ? nullptr : page;
}

ControlRecord* EngineControlAt(UINT32 page_index, UINT32 position) {
  ControlRecord* control = nullptr;
  if (Forms.pageControl == nullptr || EFI_ERROR(Forms.pageControl(page_index, position, &control))) return nullptr;
  return control;
}

PageRecord* FindPageByFormId(EFI_FORM_ID form_id) {
  for (UINT32 i = 0; i < EnginePageCount(); ++i) {
    PageRecord* page = EnginePageAt(i);
    if (page != nullptr && IsLivePage(*page) && page->FormId == form_id) return page;
  }
  return nullptr;
}

PageRecord* FindPageByKey(EFI_FORM_ID form_id, const EFI_GUID& form_set) {
  UINT32 index = 0;
  if (EFI_ERROR(FindPageByFormSetGuid(form_set, form_id, &index))) return nullptr;
  return EnginePageAt(index);
}

PoolPtr<CHAR16> GetPageTitlePath(UINT32 page_index) {
  if (page_index == 0) return {};
  // The chain from the page up to its top-level ancestor, at most one entry
  // a page: a longer chain can only be a cycle.
  const UINT32 limit = EnginePageCount();
  auto chain = AllocateZeroed<UINT32>(limit + 1);
  if (!chain) return {};
  UINT32 depth = 0;
  for (UINT32 index = page_index; depth <= limit;) {
    PageRecord* page = EnginePageAt(index);
    if (page == nullptr) break;
    chain.Get()[depth++] = index;
    if (page->ParentPageIndex <= kTopLevelParent || page->ParentPageIndex == index) break;
    index = page->ParentPageIndex;
  }
  PoolPtr<CHAR16> path;
  for (UINT32 i = depth; i-- > 0;) {
    const PageRecord* page = EnginePageAt(chain.Get()[i]);
    PoolPtr<CHAR16> title(
        GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(page->HiiHandle), page->TitleStringId, nullptr));
    if (title) path = Joined(std::move(path), title.Get());
  }
  return path;
}
