// The fixups of the page table when the graphical session starts: pages of
// the board's own form sets that must open as top-level pages, and pages
// that must always be shown in full.
#include <span>

#include "boot/bootflow.h"
#include "engine/forms_sources.h"

namespace {

constexpr EFI_GUID kBoardSetupFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kBoardToolsFormSet = {0x941BC855, 0xBF7E, 0x4FCB, {0x88, 0x2F, 0x7A, 0xEA, 0xD1, 0x5C, 0x9D, 0x47}};

// One page to fix: its form set, its form, and its package list (0: any).
struct PageMatch {
  EFI_GUID FormSet;
  EFI_FORM_ID FormId;
  UINT64 HiiHandle;
};

constexpr PageMatch kTopLevelPages[] = {
    {kBoardSetupFormSet, 0x2713, 0}, {kBoardSetupFormSet, 0x2714, 0}, {kBoardSetupFormSet, 0x2719, 0},
    {kBoardSetupFormSet, 0x271A, 0}, {kBoardSetupFormSet, 0x271D, 0}, {kBoardSetupFormSet, 0x271F, 0},
    {kBoardSetupFormSet, 0x2721, 0}, {kBoardSetupFormSet, 0x2722, 0},
};
constexpr PageMatch kAlwaysShownPages[] = {
    {kBoardSetupFormSet, 0x2711, 0},
    {kBoardSetupFormSet, 0x2723, 0},
    {kBoardToolsFormSet, 0, 0},
};

constexpr UINT32 kPageShownFlag = 0x01;
constexpr UINT32 kPageHiddenFlag = 0x20;

bool Matches(const PageMatch& match, const PageRecord& page) {
  if (page.FormId != match.FormId || (match.HiiHandle != 0 && page.HiiHandle != match.HiiHandle)) return false;
  EFI_GUID formSet{};
  return Forms.formSetGuid != nullptr && !EFI_ERROR(Forms.formSetGuid(page.FormSetRow, &formSet)) &&
         formSet == match.FormSet;
}

template <typename Fix>
void FixMatchingPages(std::span<const PageMatch> matches, Fix fix) {
  PageRecord* page = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPage(i, &page)); ++i) {
    for (const PageMatch& match : matches) {
      if (Matches(match, *page)) fix(*page);
    }
  }
}

}  // namespace

// The start pages per boot flow that a text-mode tab bar would read are not
// built: no table of them exists in this firmware and no text-mode browser
// is ever current.
void ApplySetupStartFixups() {
  FixMatchingPages(kTopLevelPages, [](PageRecord& page) { page.ParentPageIndex = 0; });
  FixMatchingPages(kAlwaysShownPages,
                   [](PageRecord& page) { page.Flags = (page.Flags | kPageShownFlag) & ~kPageHiddenFlag; });
}
