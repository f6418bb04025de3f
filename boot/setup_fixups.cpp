// The fixups of the page table when the graphical session starts: pages of
// the board's own form sets that must open as top-level pages, and pages
// that must always be shown in full; and the start pages of the boot flow.
#include <algorithm>
#include <span>

#include "boot/bootflow.h"
#include "boot/post_state.h"
#include "engine/forms_sources.h"
#include "textui/boot_upcalls.h"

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

// The start pages per boot flow: a group opens with a row of this GUID whose
// form id is the flow code. This board gives none.
constexpr EFI_GUID kStartPageGroupGuid = {0x9204ECBE, 0xA665, 0x49D3, {0x86, 0xDE, 0x08, 0x12, 0x99, 0xE2, 0x23, 0xEF}};
constexpr std::span<const StartPageRow> kBoardFlowStartPages{};

// The start-page list of this boot, chosen once.
constinit std::span<const StartPageRow> StartPages{};

bool IsGroupRow(const StartPageRow& row) { return row.FormSet == kStartPageGroupGuid; }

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

std::span<const StartPageRow> FlowStartPages(std::span<const StartPageRow> table, UINT32 flowCode) {
  const auto groupOf = [table](UINT32 code) -> std::span<const StartPageRow> {
    const auto opens = [code](const StartPageRow& row) { return IsGroupRow(row) && row.FormId == code; };
    const auto start = std::ranges::find_if(table, opens);
    if (start == table.end()) return {};
    const auto end = std::find_if(start + 1, table.end(), IsGroupRow);
    return {start + 1, end};
  };
  const std::span<const StartPageRow> own = groupOf(flowCode);
  return own.empty() && flowCode != 0 ? groupOf(0) : own;
}

std::span<const StartPageRow> StartPageList() { return StartPages; }

void ApplySetupStartFixups() {
  FixMatchingPages(kTopLevelPages, [](PageRecord& page) { page.ParentPageIndex = 0; });
  FixMatchingPages(kAlwaysShownPages,
                   [](PageRecord& page) { page.Flags = (page.Flags | kPageShownFlag) & ~kPageHiddenFlag; });
  if (!kBoardFlowStartPages.empty() && StartPages.empty()) {
    StartPages = FlowStartPages(kBoardFlowStartPages, ReadBootFlowVariable());
  }
}
