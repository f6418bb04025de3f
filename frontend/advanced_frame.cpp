// The advanced mode's frame: its fixed rows, one menu tab for each
// top-level engine page, and the form pages built ahead of their first
// showing.
#include "frontend/advanced_frame.h"

#include "engine/frontend_upcalls.h"
#include "frontend/change_review.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/engine_items.h"
#include "frontend/favourites.h"
#include "frontend/form_pages.h"
#include "frontend/frame_hints.h"
#include "frontend/frame_styles.h"
#include "frontend/language_popup.h"
#include "frontend/monitor_panel.h"
#include "frontend/static_values.h"
#include "frontend/style_table.h"
#include "gui/application.h"
#include "gui/update_queue.h"
#include "platform/owned.h"

constinit ItemNode* AdvancedFrameRoot = nullptr;

namespace {

using Id = StylePropertyId;

constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
constexpr uint32_t kFrameRow = 0x7000, kPageContainerRow = 0x7017, kTabListRow = 0x7018, kTopBarRow = 0x7007,
                   kBottomBarRow = 0x7028, kMonitorHolderRow = 0x7020, kMonitorPanelRow = 0x7021,
                   kMonitorTitleRow = 0x7022;
constexpr uint32_t kFrameItem = 0x7800, kVersionItem = 0x7806, kTopBarItem = 0x7807, kClockHolderItem = 0x7808,
                   kClockItem = 0x7809, kHotKeyListItem = 0x780C, kPageContainerItem = 0x7817, kTabListItem = 0x7818,
                   kTabItem = 0x7819, kFormPagesItem = 0x781B, kHelpItem = 0x7821, kMonitorHolderItem = 0x7822,
                   kMonitorPanelItem = 0x7823, kMonitorTitleRowItem = 0x7824, kMonitorTitleItem = 0x7826,
                   kBottomBarItem = 0x782F;
constexpr uint32_t kTabRow = 0x7019;
constexpr uint32_t kHintButtonKind = 0x10028;
constexpr uint32_t kOwnStringKind = 0x10013;
constexpr uint32_t kTabListKind = 0x1000F;
constexpr uint32_t kHolderKind = 0x10015;
constexpr uint32_t kMonitorKind = 0x10019;
constexpr EFI_FORM_ID kTopForm = 10001;
// A page whose flags have this bit set gets no tab.
constexpr UINT32 kPageWithoutTab = 0x1;

// Rows in the order that their widgets stack: later rows lie above.
constexpr ItemTableRow kRows[] = {
    {nullptr, 0, 0, WidgetType::kPageContainer, 0, kFrameRow, kFrameItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kFrameRow, 0x7001, 0x7801},
    {nullptr, 0, 0, WidgetType::kImageButton, kFrameRow, 0x7002, 0x7802},
    {nullptr, 0, 0, WidgetType::kImageButton, kFrameRow, 0x7003, 0x7803},
    {nullptr, 0, 0, WidgetType::kImageButton, kFrameRow, 0x7004, 0x7804},
    {nullptr, 0, 0, WidgetType::kImageButton, kFrameRow, 0x7005, 0x7805},
    {nullptr, 4, kTextValue, WidgetType::kTextLabel, kFrameRow, 0x7006, kVersionItem},
    {nullptr, 0, 0, WidgetType::kSetupPageContainer, kFrameRow, kPageContainerRow, kPageContainerItem},
    {nullptr, 0, 0, WidgetType::kHorizontalList, kPageContainerRow, kTabListRow, kTabListItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kPageContainerRow, 0x701A, kFormPagesItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kPageContainerRow, 0x701E, 0x7820},
    {nullptr, 0, kTextValue, WidgetType::kTextLabel, kPageContainerRow, 0x701F, kHelpItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kFrameRow, kTopBarRow, kTopBarItem},
    {nullptr, 0, 0, WidgetType::kPageContainer, kTopBarRow, 0x7008, kClockHolderItem},
    {OpenDateTimeDialog, 0, 0, WidgetType::kClockDisplay, 0x7008, 0x7009, kClockItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kTopBarRow, 0x700A, 0x780A},
    {nullptr, 0, 0, WidgetType::kImageButton, kTopBarRow, 0x700B, 0x780B},
    {nullptr, 0, 0, WidgetType::kHorizontalList, kTopBarRow, 0x700C, kHotKeyListItem},
    {nullptr, 199, kTextValue, WidgetType::kItemButton, 0x700C, 0x7012, 0x7812},
    {OnFavouritesButtonEvent, 200, kTextValue, WidgetType::kItemButton, 0x700C, 0x700F, 0x780F},
    {nullptr, 204, kTextValue, WidgetType::kItemButton, 0x700C, 0x7013, 0x7813},
    {nullptr, 203, kTextValue, WidgetType::kItemButton, 0x700C, 0x700D, 0x780D},
    {nullptr, 0, 0, WidgetType::kStackContainer, kFrameRow, kBottomBarRow, kBottomBarItem},
    {OpenLastModifiedPage, 275, kTextValue, WidgetType::kItemButton, kBottomBarRow, 0x702B, 0x7832},
    {nullptr, 0, 0, WidgetType::kImageButton, kBottomBarRow, 0x702C, 0x7833},
    {nullptr, 276, kTextValue, WidgetType::kItemButton, kBottomBarRow, 0x702D, 0x7834},
    {nullptr, 529, kTextValue, WidgetType::kItemButton, kBottomBarRow, 0x702E, 0x7835},
    {UpdateHardwareMonitorPanel, 0, 0, WidgetType::kPageContainer, kFrameRow, kMonitorHolderRow, kMonitorHolderItem},
    {nullptr, 0, 0, WidgetType::kStackContainer, kMonitorHolderRow, kMonitorPanelRow, kMonitorPanelItem},
    {nullptr, 0, 0, WidgetType::kStackContainer, kMonitorPanelRow, kMonitorTitleRow, kMonitorTitleRowItem},
    {nullptr, 0, 0, WidgetType::kImageButton, kMonitorTitleRow, 0x7023, 0x7825},
    {nullptr, 206, kTextValue, WidgetType::kTextLabel, kMonitorTitleRow, 0x7024, kMonitorTitleItem},
};

constexpr RowKind kKinds[] = {
    {kFrameRow, ItemKind::kFormPageContainer},
    {0x7006, kOwnStringKind},
    {0x7009, kHolderKind},
    {0x702B, kHolderKind},
    {0x702D, kHolderKind},
    {kPageContainerRow, ItemKind::kFormPage},
    {0x701A, ItemKind::kFormPage},
    {kTabListRow, kTabListKind},
    {kMonitorHolderRow, kMonitorKind},
    {0x700D, kHintButtonKind},
    {0x700F, kHintButtonKind},
    {0x7012, kHintButtonKind},
    {0x7013, kHintButtonKind},
    {0x702E, kHintButtonKind},
    {0x7024, kOwnStringKind},
};

// The hint buttons: each reports activation and the pointer entering and
// leaving it. The favourites and fan-tuning buttons get their handlers from
// their own pages.
struct HintButton {
  uint32_t row;
  ItemValueCallback handler;
};
constexpr HintButton kHintButtons[] = {
    {0x700D, OnHotKeysButtonEvent}, {0x700F, nullptr}, {0x7012, OnFrameLanguageButtonEvent}, {0x7013, nullptr},
    {0x702E, OnFrameFaqPanelEvent},
};

// The forms built ahead, in this order.
constexpr EFI_FORM_ID kPrebuiltForms[] = {10001, 10004, 10009, 10010, 10003, 10013, 10015, 10017, 10018};

constinit ItemNode* FrameNodes = nullptr;

bool IsTabPage(const PageRecord& page, UINT16 top) {
  if (page.HiiHandle == 0 || page.FormId == kTopForm) return false;
  return (page.ParentPageIndex == top || page.ParentPageIndex == 0) && (page.Flags & kPageWithoutTab) == 0;
}

void SetUpHintButtons(ItemNode* nodes) {
  for (const HintButton& button : kHintButtons) {
    for (UINTN i = 0; i < std::size(kRows); ++i) {
      if (kRows[i].row != button.row) continue;
      ItemNode& node = nodes[i];
      node.interactive = 1;
      if (HasDescriptor(node) && node.descriptor->Static() != nullptr)
        node.descriptor->Static()->on_value = button.handler;
    }
  }
}

ItemNode* NewTab(const PageRecord& page) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  if (!node || !descriptor || !data) return nullptr;
  data->string_id = page.TitleStringId;
  data->handler = page.FormId == kFavouritesFormId ? OnFavouritesTabActivated : OnMenuTabActivated;
  data->shown_page_index = page.PageIndex;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = StaticKind::kMenuTab;
  descriptor->page_index = page.PageIndex;
  descriptor->form_id = page.FormId;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = kTextValue;
  node->widget_type = WidgetType::kItemButton;
  node->item_id = kTabItem;
  node->row_id = kTabRow;
  node->interactive = 1;
  node->refresh = RefreshLevel::kFullUpdate;
  // A tab reports its focus and activation: they open its page.
  node->interactive = 1;
  return node.Release();
}

void BuildMenuTabs(ItemNode* tabs) {
  if (tabs == nullptr) return;
  // The top page is the one of the first form; the pages under it and the
  // pages with no parent get tabs, in table order.
  UINT16 top = 0;
  for (UINT32 i = 0; i < EnginePageCount(); ++i) {
    const PageRecord* page = EnginePageAt(i);
    if (page == nullptr || page->HiiHandle == 0) continue;
    if (page->FormId == kTopForm) {
      top = page->PageIndex;
      continue;
    }
    if (!IsTabPage(*page, top)) continue;
    if (ItemNode* tab = NewTab(*page)) AppendChildItem(tabs, tab);
  }
  FormPages.top_page = top;
  for (ItemNode* tab = tabs->first_child; tab != nullptr; tab = tab->next) ApplyStyleRecursive(tab, MenuTabStyles());
}

void PrebuildFormPages() {
  for (const EFI_FORM_ID form : kPrebuiltForms) {
    const PageRecord* page = FindPageByFormId(form);
    if (page != nullptr) BuildFormPageItems(page->PageIndex, page->PageIndex + 1U);
  }
}

}  // namespace

ItemNode* BuildAdvancedFrame() {
  if (AdvancedFrameRoot != nullptr) return AdvancedFrameRoot;
  FormPages = {};
  FrameNodes = BuildTableTree(kRows, kKinds, AdvancedFrameStyles());
  AdvancedFrameRoot = TableTreeRoot(FrameNodes, kRows);
  if (AdvancedFrameRoot == nullptr) return nullptr;
  AdvancedFrameRoot->interactive = 1;
  SetUpHintButtons(FrameNodes);
  BuildMenuTabs(FindItemById(AdvancedFrameRoot, kTabListItem));
  BuildFrameFaqPanel();
  BuildMonitorPanel(FindItemById(AdvancedFrameRoot, kMonitorPanelItem));
  PrebuildFormPages();
  return AdvancedFrameRoot;
}

bool ShowFrameFormPage(UINT16 form_id) {
  if (AdvancedFrameRoot == nullptr) return false;
  UINT32 page_index = 0;
  if (form_id != 0) {
    const PageRecord* page = FindPageByFormId(form_id);
    if (page == nullptr) return false;
    page_index = page->PageIndex;
  } else {
    ItemNode* tabs = FindItemById(AdvancedFrameRoot, kTabListItem);
    ItemNode* first = tabs != nullptr ? tabs->first_child : nullptr;
    if (first == nullptr || first->descriptor->Static() == nullptr) return false;
    page_index = first->descriptor->Static()->shown_page_index;
  }
  OpenFormPage(page_index);
  return FormPages.current != nullptr && FormPages.current->descriptor->page_index == page_index;
}

void SelectMenuTab(UINT16 form_id) {
  ItemNode* tabs = AdvancedFrameRoot != nullptr ? FindItemById(AdvancedFrameRoot, kTabListItem) : nullptr;
  if (tabs == nullptr) return;
  FormPages.tab_select_in_progress = 1;
  for (ItemNode* tab = tabs->first_child; tab != nullptr; tab = tab->next) {
    if (!HasDescriptor(*tab) || tab->descriptor->form_id != form_id) continue;
    if (CLayer* layer = LayerOf(*tab)) {
      BroadcastSetFocus(GetApplication(), layer);
      ProcessUpdateQueue(GetUpdateQueue());
    }
    break;
  }
  FormPages.tab_select_in_progress = 0;
}

void ReleaseAdvancedFrame() {
  if (AdvancedFrameRoot != nullptr) {
    DetachItemWidgets(AdvancedFrameRoot);
    ReleaseFormPages(FindItemById(AdvancedFrameRoot, kFormPagesItem));
    ReleaseMonitorPanel(FindItemById(AdvancedFrameRoot, kMonitorPanelItem));
    // The tabs were allocated one by one; the fixed rows are one array.
    if (ItemNode* tabs = FindItemById(AdvancedFrameRoot, kTabListItem)) {
      while (ItemNode* tab = tabs->first_child) {
        RemoveChildItem(tabs, tab);
        if (HasDescriptor(*tab)) FreePoolBlock(tab->descriptor->data);
        FreeItemTree(tab);
      }
    }
    ReleaseItemTree(AdvancedFrameRoot);
  }
  FreePoolBlock(FrameNodes);
  FrameNodes = nullptr;
  ReleaseFrameFaqPanel();
  ReleaseLanguagePopup();
  AdvancedFrameRoot = nullptr;
}
