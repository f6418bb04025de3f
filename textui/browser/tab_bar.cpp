// The tab row: one tab per top-level page, in groups that fit the row, the
// current page's tab marked; Left and Right go to the neighbouring tab.
#include <algorithm>

#include "engine/format.h"
#include "engine/forms_sources.h"
#include "engine/ifr.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "textui/boot_upcalls.h"
#include "textui/browser/browser_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr CHAR16 kLeftMarker = u'\u25C4';
constexpr CHAR16 kRightMarker = u'\u25BA';
constexpr UINT32 kPageFlagNoTab = 0x01;
constexpr UINT64 kNoPageHandle = 0xFFFF;
constexpr UINT32 kTabPadding = 2;
constexpr UINT32 kCutMargin = 5;

struct Tab {
  UINT64 HiiHandle;
  UINT16 PageIndex;
  EFI_STRING_ID Title;
};

struct TabBarControl : BrowserControl {
  UINT8 CurrentBackground;
  UINT8 CurrentForeground;
  UINT16 TabCount;
  UINT16 CurrentTab;
  UINT8 SubPage;
  UINT8 UsableWidth;
  Tab* Tabs;  // owned
};

EFI_STATUS TabBarControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(TabBarControl), BaseControlClass.Object, &TabBarControlClass.Object);
}

EFI_STATUS DestroyControlWithBuffer(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  IgnoreStatus(FreePoolAndClear(&static_cast<TabBarControl*>(object)->Tabs));
  return BaseControlClass.Object.Destroy(object, free);
}

UINT32 PageCount() { return SetupData.PageTable == nullptr ? 0 : SetupData.PageTable->Count; }

bool IsListedPage(const PageRecord& page) {
  return page.HiiHandle != 0 && page.HiiHandle != kNoPageHandle && page.PageIndex != 0;
}

void AddTab(TabBarControl& bar, const PageRecord& page) {
  bar.Tabs[bar.TabCount++] = {page.HiiHandle, page.PageIndex, page.TitleStringId};
}

bool MatchesStartRow(const PageRecord& page, const StartPageRow& row) {
  EFI_GUID guid{};
  if (page.FormId != row.FormId || (row.HiiHandle != 0 && page.HiiHandle != row.HiiHandle)) return false;
  if (Forms.formSetGuid == nullptr || EFI_ERROR(Forms.formSetGuid(page.FormSetRow, &guid))) return false;
  return guid == row.FormSet && (page.Flags & kPageFlagNoTab) == 0;
}

void AddStartPageTabs(TabBarControl& bar, std::span<const StartPageRow> rows) {
  for (const StartPageRow& row : rows) {
    for (UINT32 i = 0; i < PageCount(); ++i) {
      PageRecord* page = nullptr;
      if (EFI_ERROR(GetPageRecord(i, &page)) || !IsListedPage(*page) || page->ParentPageIndex != 0) continue;
      if (MatchesStartRow(*page, row) && bar.TabCount < PageCount()) AddTab(bar, *page);
    }
  }
}

UINT16 TopLevelOf(UINT32 index) {
  PageRecord* page = nullptr;
  // The chain is at most as long as the table; a loop in it ends there.
  for (UINT32 steps = 0; steps < PageCount() && !EFI_ERROR(GetPageRecord(index, &page)); ++steps) {
    if (page->ParentPageIndex == 0 || page->ParentPageIndex == index) return static_cast<UINT16>(index);
    index = page->ParentPageIndex;
  }
  return static_cast<UINT16>(index);
}

void BuildTabs(TabBarControl& bar) {
  const std::span<const StartPageRow> startPages = StartPageList();
  if (!startPages.empty()) AddStartPageTabs(bar, startPages);
  const UINT16 own = bar.Record.PageIndex;
  for (UINT32 i = 0; i < PageCount(); ++i) {
    PageRecord* page = nullptr;
    if (EFI_ERROR(GetPageRecord(i, &page)) || !IsListedPage(*page)) continue;
    if (page->ParentPageIndex == 0) {
      if ((page->Flags & kPageFlagNoTab) == 0 && startPages.empty()) AddTab(bar, *page);
    } else if (page->PageIndex == own) {
      const UINT16 top = TopLevelOf(own);
      bar.SubPage = 1;
      for (UINT16 t = 0; t < bar.TabCount; ++t) {
        if (bar.Tabs[t].PageIndex == top) {
          bar.CurrentTab = t;
          break;
        }
      }
    }
  }
  for (UINT16 t = 0; t < bar.TabCount; ++t) {
    if (bar.Tabs[t].PageIndex == own) bar.CurrentTab = t;
  }
}

EFI_STATUS TabBarControlInitialize(BaseObject* object, const ControlRecord* record) {
  auto* bar = static_cast<TabBarControl*>(object);
  const EFI_STATUS status = record != nullptr ? BaseControlInitialize(object, record) : EFI_UNSUPPORTED;
  if (record != nullptr && EFI_ERROR(status)) return status;
  bar->SubPage = 0;
  IgnoreStatus(FreePoolAndClear(&bar->Tabs));
  bar->TabCount = 0;
  bar->CurrentTab = 0;
  bar->Tabs = static_cast<Tab*>(EngineAllocateZeroPool((PageCount() + 1) * sizeof(Tab)));
  if (bar->Tabs == nullptr) return EFI_OUT_OF_RESOURCES;
  BuildTabs(*bar);
  bar->Focus = 0;
  TakeControlColors(
      {{3, &bar->CurrentBackground}, {4, &bar->CurrentForeground}, {14, &bar->Foreground}, {15, &bar->Background}});
  return status;
}

UINT32 TabCells(const TabBarControl& bar, const CHAR16* title) {
  const UINT32 room = bar.UsableWidth > kTabPadding ? bar.UsableWidth - kTabPadding : 0;
  const UINT32 cells = static_cast<UINT32>(TextCellWidth(title != nullptr ? title : u""));
  return cells > room ? room : cells;
}

CHAR16* TabTitle(const TabBarControl& bar, UINT16 tab) {
  return GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(bar.Tabs[tab].HiiHandle), bar.Tabs[tab].Title, nullptr);
}

// The first tab of the group that holds the current tab, and whether more
// groups follow it.
UINT16 FirstTabOfShownGroup(const TabBarControl& bar, bool* moreGroups) {
  UINT16 groupStart = 0;
  UINT32 sum = 0;
  *moreGroups = false;
  for (UINT16 t = 0; t < bar.TabCount; ++t) {
    CHAR16* title = TabTitle(bar, t);
    const UINT32 width = TabCells(bar, title) + kTabPadding;
    IgnoreStatus(FreePoolAndClear(&title));
    if (t > 0 && sum + width >= static_cast<UINT32>(bar.UsableWidth - kTabPadding)) {
      if (t > bar.CurrentTab) {
        *moreGroups = true;
        break;
      }
      groupStart = t;
      sum = 0;
    }
    sum += width;
  }
  return groupStart;
}

void DrawTab(const TabBarControl& bar, UINT16 tab, UINT32& column, bool* full) {
  CHAR16* title = TabTitle(bar, tab);
  const CHAR16* text = title != nullptr ? title : u"";
  const UINT32 cells = static_cast<UINT32>(TextCellWidth(text));
  const UINT8 attribute =
      tab == bar.CurrentTab ? static_cast<UINT8>(bar.CurrentForeground | bar.CurrentBackground) : CellAttribute(bar);
  const bool drawn = tab == bar.CurrentTab || bar.SubPage == 0;
  const UINT32 end = bar.Left + 1U + bar.UsableWidth;
  if (column + cells + kTabPadding > end) {
    const UINT32 room = end > column + kCutMargin + 2 ? end - column - kCutMargin - 2 : 0;
    if (drawn) {
      DrawStringAt(column, bar.Top, u" ", attribute);
      DrawCutText(column + 1, bar.Top, text, room + 3, attribute, true);
    }
    *full = true;
  } else if (drawn) {
    CHAR16 buffer[kWideScreenColumns];
    static_cast<void>(FormatString(buffer, std::min<UINTN>(cells + 3, ScreenColumns - 2), u" %s ", text));
    DrawStringAt(column, bar.Top, buffer, attribute);
  }
  column += cells + kTabPadding;
  IgnoreStatus(FreePoolAndClear(&title));
}

EFI_STATUS TabBarControlDraw(BaseObject* object) {
  auto* bar = static_cast<TabBarControl*>(object);
  CHAR16 blanks[kWideScreenColumns + 1] = {};
  for (UINT32 i = 0; i < bar->UsableWidth && i < kWideScreenColumns; ++i) blanks[i] = kBlank;
  DrawStringAt(bar->Left, bar->Top, blanks, CellAttribute(*bar));
  const ConditionResult condition = ConditionOf(*bar);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  bool moreGroups = false;
  const UINT16 first = FirstTabOfShownGroup(*bar, &moreGroups);
  if (first > 0 && bar->SubPage == 0) {
    const CHAR16 marker[] = {kLeftMarker, kBlank, 0};
    DrawStringAt(bar->Left, bar->Top, marker, CellAttribute(*bar));
  }
  UINT32 column = bar->Left + 1U;
  bool full = false;
  for (UINT16 t = first; t < bar->TabCount && !full; ++t) {
    if (t > first && moreGroups && column + kTabPadding >= bar->Left + 1U + bar->UsableWidth) break;
    DrawTab(*bar, t, column, &full);
  }
  if (moreGroups && bar->SubPage == 0) {
    const CHAR16 marker[] = {kRightMarker, 0};
    DrawStringAt(ScreenColumns - 1, bar->Top, marker, CellAttribute(*bar));
  }
  MarkRowsDirty(bar->Top, bar->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS SelectTab(TabBarControl& bar, UINT16 tab) {
  bar.CurrentTab = tab;
  if (ControlCallbackData* data = CallbackTemplateOf(bar); data != nullptr) {
    data->Payload.PageIndex = bar.Tabs[tab].PageIndex;
    bar.Callback(bar.CallbackContext, &bar, data);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TabBarControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* bar = static_cast<TabBarControl*>(object);
  const PageObject* page = CurrentPageObject();
  if (action->Kind != ActionKind::Key || page == nullptr || (page->Page.Flags & kPageModal) != 0) {
    return EFI_UNSUPPORTED;
  }
  const ControlActionCode code = ActionCodeOf(*action);
  if (code != ControlActionCode::Left && code != ControlActionCode::Right) return EFI_UNSUPPORTED;
  if (bar->SubPage != 0 || bar->TabCount == 0) return EFI_SUCCESS;
  const UINT16 count = bar->TabCount;
  const UINT16 next = code == ControlActionCode::Left ? static_cast<UINT16>((bar->CurrentTab + count - 1) % count)
                                                      : static_cast<UINT16>((bar->CurrentTab + 1) % count);
  return SelectTab(*bar, next);
}

EFI_STATUS TabBarControlSetFocus(BaseControl* control, bool focus) {
  control->Focus = focus ? 1 : 0;
  return EFI_SUCCESS;
}

EFI_STATUS TabBarControlSetDimensions(BaseControl* control, UINT16 width, UINT16 height) {
  auto* bar = static_cast<TabBarControl*>(control);
  bar->UsableWidth = static_cast<UINT8>(width > kTabPadding ? width - kTabPadding : 0);
  return BaseControlSetDimensions(control, static_cast<UINT16>(bar->UsableWidth), height);
}

}  // namespace

constinit ControlMethods TabBarControlClass = {
    .Object =
        {
            .Create = TabBarControlCreate,
            .Destroy = DestroyControlWithBuffer,
            .Initialize = TabBarControlInitialize,
            .Draw = TabBarControlDraw,
            .HandleAction = TabBarControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = TabBarControlSetFocus,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = TabBarControlSetDimensions,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = ReturnUnsupportedStub,
};
