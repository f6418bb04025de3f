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
#include "frontend/static_values.h"
#include "frontend/style_table.h"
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
    {nullptr, 0, 0, WidgetType::kPageContainer, kFrameRow, kMonitorHolderRow, kMonitorHolderItem},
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

// The frame's colours: a dark ground, lighter bars and the accent of the
// focused control, as on the other screens.
constexpr uint32_t kGround = 0xFF16181A, kBar = 0xFF2B2C2D, kText = 0xFFFFFFFF, kDimText = 0xFFB4B4B4,
                   kAccent = 0xFF1CECFE, kFocusFill = 0xCC1CECFE;

#define NORV_BOX(item, x, y, w, h)                                                           \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, y), StyleRow(item, Id::kWidth, w), \
      StyleRow(item, Id::kHeight, h)
// A bar button: its text centred, the focus filling it with the accent
// under dark text (white on the accent would not read).
#define NORV_BAR_BUTTON(item, w)                                                                               \
  StyleRow(item, Id::kWidth, w), StyleRow(item, Id::kHeight, 30), StyleRow(item, Id::kTextAlign, 1),           \
      StyleRow(item, Id::kFontSize, 14), StyleRow(item, Id::kTextColor, kText),                                \
      StyleRow(item, Id::kHoveredTextColor, kAccent), StyleRow(item, Id::kFocusedTextColor, kGround),          \
      StyleRow(item, Id::kHoverFocusTextColor, kGround), StyleRow(item, Id::kDrawFill, 1),                     \
      StyleRow(item, Id::kNormalFillColor, 0x00000001), StyleRow(item, Id::kHoveredFillColor, 0x00000001),     \
      StyleRow(item, Id::kFocusedFillColor, kFocusFill), StyleRow(item, Id::kHoverFocusFillColor, kFocusFill), \
      EndOfRun(item)

constexpr StyleTableRow kStyles[] = {
    NORV_BOX(kFrameItem, 0, 0, 1024, 768),
    StyleRow(kFrameItem, Id::kBackgroundColor, kGround),
    EndOfRun(kFrameItem),
    NORV_BOX(kVersionItem, 20, 6, 600, 18),
    StyleRow(kVersionItem, Id::kFontSize, 12),
    StyleRow(kVersionItem, Id::kTextColor, kDimText),
    EndOfRun(kVersionItem),
    NORV_BOX(kTopBarItem, 0, 28, 1024, 44),
    StyleRow(kTopBarItem, Id::kBackgroundColor, kBar),
    EndOfRun(kTopBarItem),
    NORV_BOX(kClockHolderItem, 20, 4, 220, 36),
    EndOfRun(kClockHolderItem),
    NORV_BOX(kClockItem, 0, 0, 220, 36),
    StyleRow(kClockItem, Id::kFontSize, 16),
    StyleRow(kClockItem, Id::kTextColor, kText),
    EndOfRun(kClockItem),
    NORV_BOX(kHotKeyListItem, 534, 7, 480, 30),
    EndOfRun(kHotKeyListItem),
    NORV_BAR_BUTTON(0x7812, 90),
    NORV_BAR_BUTTON(0x780F, 130),
    NORV_BAR_BUTTON(0x7813, 140),
    NORV_BAR_BUTTON(0x780D, 100),
    NORV_BOX(kPageContainerItem, 0, 80, 764, 640),
    EndOfRun(kPageContainerItem),
    NORV_BOX(kTabListItem, 20, 0, 724, 40),
    EndOfRun(kTabListItem),
    NORV_BOX(kFormPagesItem, 20, 52, 724, 500),
    EndOfRun(kFormPagesItem),
    NORV_BOX(kHelpItem, 20, 564, 724, 70),
    StyleRow(kHelpItem, Id::kFontSize, 13),
    StyleRow(kHelpItem, Id::kTextColor, kDimText),
    EndOfRun(kHelpItem),
    NORV_BOX(kMonitorHolderItem, 772, 80, 236, 640),
    StyleRow(kMonitorHolderItem, Id::kBackgroundColor, kBar),
    EndOfRun(kMonitorHolderItem),
    NORV_BOX(kMonitorPanelItem, 0, 0, 236, 640),
    EndOfRun(kMonitorPanelItem),
    NORV_BOX(kMonitorTitleRowItem, 0, 0, 236, 36),
    EndOfRun(kMonitorTitleRowItem),
    NORV_BOX(kMonitorTitleItem, 12, 8, 212, 22),
    StyleRow(kMonitorTitleItem, Id::kFontSize, 16),
    StyleRow(kMonitorTitleItem, Id::kTextColor, kAccent),
    EndOfRun(kMonitorTitleItem),
    NORV_BOX(kBottomBarItem, 0, 730, 1024, 38),
    StyleRow(kBottomBarItem, Id::kBackgroundColor, kBar),
    EndOfRun(kBottomBarItem),
    NORV_BAR_BUTTON(0x7832, 150),
    NORV_BAR_BUTTON(0x7834, 150),
    NORV_BAR_BUTTON(0x7835, 150),
    kEndOfStyleTable,
};

// The item button's own property: a tab opens its page as it takes the
// focus, so that left and right walk the pages.
constexpr auto kActivateOnFocus = static_cast<StylePropertyId>(392);

// A tab: the page's title, the accent under the focus.
constexpr StyleTableRow kTabStyles[] = {
    StyleRow(kTabItem, kActivateOnFocus, 1),
    NORV_BAR_BUTTON(kTabItem, 120),
    kEndOfStyleTable,
};
#undef NORV_BAR_BUTTON
#undef NORV_BOX

// The forms built ahead, in this order.
constexpr EFI_FORM_ID kPrebuiltForms[] = {10001, 10004, 10009, 10010, 10003, 10013, 10015, 10017, 10018};

constinit ItemNode* FrameNodes = nullptr;

bool IsTabPage(const PageRecord& page, UINT16 top) {
  if (page.HiiHandle == 0 || page.FormId == kTopForm) return false;
  return (page.ParentPageIndex == top || page.ParentPageIndex == 0) && (page.Flags & kPageWithoutTab) == 0;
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
  for (ItemNode* tab = tabs->first_child; tab != nullptr; tab = tab->next) ApplyStyleRecursive(tab, kTabStyles);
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
  FrameNodes = BuildTableTree(kRows, kKinds, kStyles);
  AdvancedFrameRoot = TableTreeRoot(FrameNodes, kRows);
  if (AdvancedFrameRoot == nullptr) return nullptr;
  AdvancedFrameRoot->interactive = 1;
  BuildMenuTabs(FindItemById(AdvancedFrameRoot, kTabListItem));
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

void ReleaseAdvancedFrame() {
  if (AdvancedFrameRoot != nullptr) {
    DetachItemWidgets(AdvancedFrameRoot);
    ReleaseFormPages(FindItemById(AdvancedFrameRoot, kFormPagesItem));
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
  AdvancedFrameRoot = nullptr;
}
