// The tree map page: its fixed rows, the page column, the trees shown one at
// a time, and the favourites column that follows the list.
#include "frontend/tree_map.h"

#include "engine/engine.h"
#include "engine/ifr_conditions.h"
#include "engine/strings.h"
#include "frontend/advanced_frame.h"
#include "frontend/change_review.h"
#include "frontend/engine_items.h"
#include "frontend/favourites.h"
#include "frontend/form_pages.h"
#include "frontend/page_display.h"
#include "frontend/static_values.h"
#include "frontend/style_table.h"
#include "gui/application.h"
#include "gui/layer.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

// Shared by all functions of the page. A null root means that the page isn't built, and Find then
// returns null for every item.
constinit TreeMapState TreeMap;

namespace {

namespace Item = TreeMapItem;

constexpr uint32_t kTextValue = static_cast<uint32_t>(WidgetValueType::kString);
// Row numbers link the rows of the fixed table to their parents. Lookups and styles use the
// separate item ids from 0x9800 upwards.
constexpr uint32_t kRootRow = 0x9000, kPageHolderRow = 0x9006, kTreesRow = 0x9008, kFavouritesHolderRow = 0x900A,
                   kButtonHolderRow = 0x900C, kBottomRow = 0x9017;
constexpr uint32_t kRootKind = 0x1001C, kButtonKind = 0x10015, kLabelKind = 0x10013;
constexpr EFI_STRING_ID kFavouritesTitle = 183, kTreeMapTitle = 189, kExitString = 190, kExpandAllString = 191,
                        kHelpString = 192, kRecoverString = 547, kDeleteAllString = 548, kCollapseAllText = 193,
                        kExpandAllText = 194, kPageUpString = 195, kPageDownString = 196;
constexpr EFI_FORM_ID kFirstForm = 10004, kTopForm = 10001, kHiddenForm = 10005;
// A bit in the page's flags; pages that carry it get no button in the column.
constexpr UINT32 kPageWithoutTab = 0x1;
// The key actions that the lists take from their owners.
constexpr uint32_t kPageUpAction = 5, kPageDownAction = 6, kScrollToEndAction = 25;
// Message numbers for BroadcastMessage. Their values also occur as row numbers in the table below,
// but the two have nothing to do with each other.
constexpr uint32_t kExpandMessage = 0x900F, kCollapseMessage = 0x900E;
constexpr int32_t kValueButtonPressed = 3;

void Nothing(ItemDescriptor*) {}

// Each row gives its handler, string, value type, widget, parent row, own row number and item id.
// A parent stands before its children here, and the root comes first with parent 0. The buttons,
// trees and favourites inside the lists aren't in the table; they are made one by one at run time.
constexpr ItemTableRow kRows[] = {
    {Nothing, 0, 0, WidgetType::kPageContainer, 0, kRootRow, Item::kRoot},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0x9001, 0x9801},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0x9002, 0x9802},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0x9003, 0x9803},
    {nullptr, kTreeMapTitle, kTextValue, WidgetType::kTextLabel, kRootRow, 0x9004, 0x9804},
    {nullptr, kFavouritesTitle, kTextValue, WidgetType::kTextLabel, kRootRow, 0x9005, 0x9805},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kPageHolderRow, 0x9806},
    {nullptr, 0, 0, WidgetType::kVerticalList, kPageHolderRow, 0x9007, Item::kPageList},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kTreesRow, Item::kTrees},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kButtonHolderRow, 0x980E},
    {PageTreeUp, kPageUpString, kTextValue, WidgetType::kItemButton, kButtonHolderRow, 0x900E, 0x9810},
    {PageTreeDown, kPageDownString, kTextValue, WidgetType::kItemButton, kButtonHolderRow, 0x900F, 0x9811},
    {ToggleExpandAll, kExpandAllString, kTextValue, WidgetType::kItemButton, kButtonHolderRow, 0x9010,
     Item::kExpandButton},
    {nullptr, 0, 0, WidgetType::kTextLabel, kButtonHolderRow, 0x9011, Item::kExpandLabel},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kFavouritesHolderRow, Item::kFavouritesHolder},
    {nullptr, 0, 0, WidgetType::kVerticalList, kFavouritesHolderRow, 0x900B, Item::kFavouritesList},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, 0x900D, 0x980F},
    {nullptr, 0, 0, WidgetType::kPageContainer, kRootRow, kBottomRow, 0x9819},
    {RecoverDefaultFavourites, kRecoverString, kTextValue, WidgetType::kItemButton, kBottomRow, 0x9019, 0x981B},
    {DeleteAllFavourites, kDeleteAllString, kTextValue, WidgetType::kItemButton, kBottomRow, 0x901A, 0x981C},
    {ReturnToPreviousPage, kExitString, kTextValue, WidgetType::kItemButton, kBottomRow, 0x901B, 0x981D},
    {nullptr, 0, 0, WidgetType::kImageButton, kRootRow, 0x9023, 0x9820},
    {nullptr, kHelpString, kTextValue, WidgetType::kTextLabel, kRootRow, 0x9018, Item::kHelp},
};
static_assert(std::size(kRows) == 23);

// Keyed by row number, not by item id.
constexpr RowKind kKinds[] = {
    {kRootRow, kRootKind}, {0x9004, kLabelKind},  {0x9005, kLabelKind},  {0x9018, kLabelKind},  {0x900E, kButtonKind},
    {0x900F, kButtonKind}, {0x9010, kButtonKind}, {0x9019, kButtonKind}, {0x901A, kButtonKind}, {0x901B, kButtonKind},
};

ItemNode* Find(uint32_t item) { return TreeMap.root != nullptr ? FindItemById(TreeMap.root, item) : nullptr; }

// Accepts pages directly below the top form or without a parent. The top form itself, form 10005
// and the favourites form are left out, as are empty and removed records.
bool IsPageOfColumn(const PageRecord& page, UINT16 top) {
  if (page.HiiHandle == 0 || page.HiiHandle == kRemovedPageHandle) return false;
  if (page.FormId == kTopForm || page.FormId == kHiddenForm || page.FormId == kFavouritesFormId) return false;
  return (page.ParentPageIndex == top || page.ParentPageIndex == 0) && (page.Flags & kPageWithoutTab) == 0;
}

// Without a top form the result is 0, and the column then takes only pages whose parent index is
// 0.
UINT16 TopPageIndex() {
  for (UINT32 i = 0; i < EnginePageCount(); ++i) {
    const PageRecord* page = EnginePageAt(i);
    if (page != nullptr && page->HiiHandle != 0 && page->FormId == kTopForm) return page->PageIndex;
  }
  return 0;
}

ItemNode* NewPageButton(const PageRecord& page) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  auto data = AllocateZeroed<StaticItemData>();
  // The three blocks are still held by their owners here, so if one allocation fails the others
  // are freed on return. They are released and linked only after this check.
  if (!node || !descriptor || !data) return nullptr;
  data->handler = OnTreeMapPageButton;
  descriptor->origin = ItemOrigin::kStatic;
  descriptor->kind = StaticKind::kMenuTab;
  // The button carries its page's form id, which OnTreeMapPageButton later hands to ShowPageTree.
  descriptor->page_index = page.PageIndex;
  descriptor->form_id = page.FormId;
  descriptor->data = data.Release();
  node->descriptor = descriptor.Release();
  node->value_type = kTextValue;
  node->widget_type = WidgetType::kItemButton;
  node->item_id = Item::kPageButton;
  node->interactive = 1;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

void FillPageColumn(ItemNode* column) {
  const UINT16 top = TopPageIndex();
  for (UINT32 i = 0; i < EnginePageCount(); ++i) {
    const PageRecord* page = EnginePageAt(i);
    if (page == nullptr || !IsPageOfColumn(*page, top)) continue;
    // A button that can't be allocated is left out, and the column continues with the next page.
    if (ItemNode* button = NewPageButton(*page)) AppendChildItem(column, button);
  }
}

// Widgets for nodes added to a page on screen.
void Present(ItemNode* node) {
  // Does nothing while the parent has no widget: the node is then merely linked into the tree.
  // That lets the same append code serve both a page being built and one on screen.
  if (node == nullptr || node->parent == nullptr || node->parent->widget == nullptr) return;
  PageFreshFlag = 1;
  AttachItemWidgets(node);
  ApplyItemPass(node, ItemPass::kBind);
  ApplyItemPass(node, ItemPass::kUpdate);
  RefreshItemTexts(node);
  RefreshItem(node);
}

void AppendFavouriteEntry(ItemNode* column, const ControlRecord& control) {
  ItemNode* entry = NewFavouriteNode(control, Item::kFavourite, WidgetType::kValueButton, OnFavouriteEntryEvent);
  if (entry == nullptr) return;
  // The entry must be linked before Present, which looks at its parent, and styled before its
  // widgets are made.
  AppendChildItem(column, entry);
  ApplyStyleRecursive(entry, TreeMapStyles());
  Present(entry);
}

// Removed entries keep their widgets, hidden, until the page is freed: the
// entry's own button may be the one whose event removed it.
constinit ItemNode RemovedEntries{};

// Moves the entry to RemovedEntries instead of freeing it, so its descriptor and widgets stay
// valid for an event that is still running on them. Unlinking comes first, because a node can hang
// in only one list of children.
void RetireEntry(ItemNode* column, ItemNode* entry) {
  RemoveChildItem(column, entry);
  if (CLayer* layer = LayerOf(*entry)) layer->SetVisible(false);
  AppendChildItem(&RemovedEntries, entry);
}

// Only ReleaseTreeMapPage calls this, since no entry's event may be in progress when its node goes
// away. Each round unlinks the first child, which is what ends the loop.
void FreeRetiredEntries() {
  while (ItemNode* entry = RemovedEntries.first_child) {
    RemoveChildItem(&RemovedEntries, entry);
    if (entry->widget != nullptr) DetachItemWidgets(entry);
    FreeItemSubtree(entry);
  }
}

// Frees at once, unlike RetireEntry, so it must not run from the event of one of these children.
// Widgets are detached before the node they belong to is freed.
void FreeChildren(ItemNode* node) {
  if (node == nullptr) return;
  while (ItemNode* child = node->first_child) {
    RemoveChildItem(node, child);
    if (child->widget != nullptr) DetachItemWidgets(child);
    FreeItemSubtree(child);
  }
}

// Finds the tree by its layer's visibility, as no pointer to the current one is kept. Returns null
// before a first tree is shown.
ItemNode* VisibleTree() {
  ItemNode* trees = Find(Item::kTrees);
  for (ItemNode* tree = trees != nullptr ? trees->first_child : nullptr; tree != nullptr; tree = tree->next) {
    if (CLayer* layer = LayerOf(*tree); layer != nullptr && layer->GetVisible()) return tree;
  }
  return nullptr;
}

// A null node or a node without a layer is ignored, so callers can pass the result of a lookup
// unchecked.
void SendKey(ItemNode* node, uint32_t action) {
  if (CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr) static_cast<void>(layer->OnKey(action));
}

void Redraw(uint32_t item) {
  if (ItemNode* node = Find(item)) {
    RefreshItemTexts(node);
    RefreshItem(node);
  }
}

void FocusFirstIn(ItemNode* node) {
  CLayer* layer = node != nullptr ? LayerOf(*node) : nullptr;
  if (layer == nullptr) return;
  if (CLayer* first = layer->FindNextFocusable(layer->GetFirstChild())) BroadcastSetFocus(GetApplication(), first);
}

// The label follows the state; a new session starts collapsed.
void ShowExpandLabel() {
  PoolPtr<CHAR16> label(
      GetHiiString(EngineHiiHandle, TreeMap.expand_all != 0 ? kCollapseAllText : kExpandAllText, nullptr));
  if (label) SetHiiStringPrintf(EngineHiiHandle, kExpandAllString, u"%s", label.Get());
}

}  // namespace

bool BuildTreeMapPage() {
  // A second call keeps the existing page with its trees and its state.
  if (TreeMap.root != nullptr) return true;
  TreeMap.nodes = BuildTableTree(kRows, kKinds, TreeMapStyles());
  TreeMap.root = TableTreeRoot(TreeMap.nodes, kRows);
  if (TreeMap.root == nullptr) return false;
  TreeMap.root->interactive = 1;
  TreeMap.expand_all = 0;
  // The label lives in the string package and outlasts the page, so it is set again to match the
  // fresh state.
  ShowExpandLabel();
  ItemNode* column = Find(Item::kPageList);
  // The page buttons have to be in place before the styles are applied to the whole tree below.
  // Favourites may follow later, because each is styled when it is appended.
  if (column != nullptr) FillPageColumn(column);
  ApplyStyleRecursive(TreeMap.root, TreeMapStyles());
  RebuildFavouritesColumn();
  return true;
}

void ReleaseTreeMapPage() {
  if (TreeMap.root != nullptr) {
    // Nodes made one by one go first, while the fixed rows they hang on still exist. Retired
    // entries are no longer part of the page's tree, so they need their own call.
    FreeRetiredEntries();
    FreeChildren(Find(Item::kFavouritesList));
    FreeChildren(Find(Item::kTrees));
    FreeChildren(Find(Item::kPageList));
    DetachItemWidgets(TreeMap.root);
    ReleaseItemTree(TreeMap.root);
  }
  // The fixed rows are one array, freed as a whole. Clearing the state afterwards lets
  // BuildTreeMapPage start anew.
  FreePoolBlock(TreeMap.nodes);
  TreeMap = {};
}

void ShowTreeMapPage() {
  if (!BuildTreeMapPage()) return;
  // When the tree map is already showing, the stored return page is kept; otherwise the page would
  // become its own way back.
  if (Pages.current != TreeMap.root) {
    Pages.return_page = Pages.current;
  }
  RefreshItemTexts(TreeMap.root);
  // The page is shown before the tree is chosen, because Present gives a new tree widgets only if
  // its parent already has some.
  ShowPage(TreeMap.root, nullptr);
  ShowPageTree(kFirstForm);
}

// Trees are built on first use and then kept, so choosing a page again only changes which tree is
// visible.
void ShowPageTree(uint16_t form_id) {
  ItemNode* trees = Find(Item::kTrees);
  if (trees == nullptr) return;
  ItemNode* shown = nullptr;
  for (ItemNode* tree = trees->first_child; tree != nullptr; tree = tree->next) {
    if (tree->descriptor->form_id == form_id) shown = tree;
  }
  if (shown == nullptr) {
    // An unknown form or a failed build returns before any tree is hidden, so the one on screen
    // stays.
    const PageRecord* page = FindPageByFormId(form_id);
    if (page == nullptr) return;
    shown = BuildPageTree(*page);
    if (shown == nullptr) return;
    AppendChildItem(trees, shown);
    ApplyStyleRecursive(shown, TreeMapStyles());
    Present(shown);
  }
  // Sets every tree, not just the old and the new one, so that VisibleTree finds only the chosen
  // tree.
  for (ItemNode* tree = trees->first_child; tree != nullptr; tree = tree->next) {
    if (CLayer* layer = LayerOf(*tree)) layer->SetVisible(tree == shown);
  }
  if (CLayer* layer = LayerOf(*shown)) layer->BringToFront();
  FocusFirstIn(shown);
}

void RebuildFavouritesColumn() {
  ItemNode* column = Find(Item::kFavouritesList);
  if (column == nullptr) return;
  FreeChildren(column);
  for (const MyFavEntry& entry : FavouriteEntries()) {
    // An entry whose question can't be found gets no row but stays in the list of favourites.
    if (const ControlRecord* control = FindFavouriteControl(entry)) AppendFavouriteEntry(column, *control);
  }
  Redraw(Item::kFavouritesHolder);
}

void OnTreeMapPageButton(ItemDescriptor* descriptor) {
  if (descriptor != nullptr) ShowPageTree(descriptor->form_id);
}

void OnTreeMapItemEvent(ItemDescriptor* descriptor, WidgetCallbackArgument, uint32_t, WidgetNotifyCode code) {
  if (code != WidgetNotifyCode::kActivated || descriptor == nullptr || descriptor->Static() == nullptr) return;
  const ControlRecord* control = descriptor->Static()->control;
  // If the list doesn't take the question, nothing else happens: no row appears and the flag keeps
  // its value.
  if (control == nullptr || !AddFavouriteEntry(*control)) return;
  ItemNode* column = Find(Item::kFavouritesList);
  if (column != nullptr) {
    AppendFavouriteEntry(column, *control);
    SendKey(column, kScrollToEndAction);
  }
  // DeleteAllFavourites sets this flag to 1; adding a favourite by hand takes that back.
  WriteFavouritesDeletedFlag(0);
  DebugPortWrite("setup: favourite added ");
  DebugPortHex(static_cast<UINT64>(Favourites.count));
  DebugPortLine("");
}

void OnFavouriteEntryEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t,
                           WidgetNotifyCode code) {
  if (code != WidgetNotifyCode::kActivated || descriptor == nullptr || descriptor->Static() == nullptr) return;
  const ControlRecord* control = descriptor->Static()->control;
  if (control == nullptr) return;
  // A missing argument counts as a press. So none or 3 jumps to the question, and any other value
  // removes the entry.
  if (argument.value_or(kValueButtonPressed) == kValueButtonPressed) {
    JumpToFavourite(*control);
    return;
  }
  ItemNode* column = Find(Item::kFavouritesList);
  ItemNode* entry = column != nullptr ? FindItemByDescriptor(descriptor, column) : nullptr;
  // The row goes only after the list has given up its entry, so the two stay in step.
  if (entry == nullptr || !RemoveFavouriteEntry(*control)) return;
  CLayer* list = LayerOf(*column);
  CLayer* from = LayerOf(*entry);
  CLayer* next = nullptr;
  if (list != nullptr && from != nullptr) {
    // The neighbour has to be found while the entry is still in the column. The previous one is
    // preferred, then the following one; for the last remaining entry there is none and the focus
    // isn't moved.
    next = list->FindPrevFocusable(from);
    if (next == nullptr || next == from) next = list->FindNextFocusable(from);
  }
  RetireEntry(column, entry);
  if (next != nullptr && next != from) BroadcastSetFocus(GetApplication(), next);
  Redraw(Item::kFavouritesHolder);
}

void DeleteAllFavourites(ItemDescriptor*) {
  WriteFavouritesDeletedFlag(1);
  ItemNode* column = Find(Item::kFavouritesList);
  // RetireEntry takes the first child out each time, also when the list had no such favourite, so
  // the loop ends. Rows are retired and not freed, as in the removal of a single entry.
  while (ItemNode* entry = column != nullptr ? column->first_child : nullptr) {
    const ControlRecord* control = HasDescriptor(*entry) ? entry->descriptor->Static()->control : nullptr;
    if (control != nullptr) IgnoreStatus(RemoveFavouriteEntry(*control) ? EFI_SUCCESS : EFI_NOT_FOUND);
    RetireEntry(column, entry);
  }
  // Entries whose questions are gone have no row, but are emptied too.
  Favourites.count = 0;
  Favourites.changed = 1;
  Redraw(Item::kFavouritesHolder);
  DebugPortLine("setup: favourites deleted");
}

void RecoverDefaultFavourites(ItemDescriptor* descriptor) {
  DeleteAllFavourites(descriptor);
  // Set only while the defaults are being built, and cleared again right after.
  Favourites.recover_running = 1;
  BuildDefaultFavourites();
  Favourites.recover_running = 0;
  // The defaults go into the list, not the column, so the rows are made from it here.
  RebuildFavouritesColumn();
  Favourites.changed = 1;
  // Must come after DeleteAllFavourites, which has just set the flag to 1.
  WriteFavouritesDeletedFlag(0);
  DebugPortWrite("setup: favourites recovered ");
  DebugPortHex(static_cast<UINT64>(Favourites.count));
  DebugPortLine("");
}

void ToggleExpandAll(ItemDescriptor*) {
  ItemNode* tree = VisibleTree();
  if (CLayer* layer = tree != nullptr ? LayerOf(*tree) : nullptr) {
    // The message follows the state before the switch: 0 expands, 1 collapses.
    layer->BroadcastMessage(TreeMap.expand_all == 0 ? kExpandMessage : kCollapseMessage);
    // Moves the content back to the top, since its height changes and an old scroll offset may no
    // longer fit.
    if (CLayer* content = layer->GetFirstChild()) content->SetY(0);
  }
  TreeMap.expand_all = TreeMap.expand_all == 0 ? 1 : 0;
  ShowExpandLabel();
  Redraw(Item::kExpandButton);
}

// Switches to the advanced frame, opens the question's page and puts the focus on its row. Without
// a frame it does nothing.
void JumpToFavourite(const ControlRecord& control) {
  if (AdvancedFrameRoot == nullptr) return;
  ShowPage(AdvancedFrameRoot, nullptr);
  OpenFormPage(control.PageIndex);
  ItemNode* page = FormPages.current;
  // Opening may have left another page current; the remembered row must not be written to that
  // one.
  if (page == nullptr || !HasDescriptor(*page) || page->descriptor->page_index != control.PageIndex) return;
  // Both values together tell FindRememberedRowFocus which row to look for, so they are set before
  // the call.
  page->descriptor->remembered_statement = control.StatementOrdinal;
  page->descriptor->remembered_list = control.ListKey;
  if (CLayer* row = FindRememberedRowFocus(page)) BroadcastSetFocus(GetApplication(), row);
}

// With no tree visible, both paging buttons do nothing.
void PageTreeUp(ItemDescriptor*) { SendKey(VisibleTree(), kPageUpAction); }
void PageTreeDown(ItemDescriptor*) { SendKey(VisibleTree(), kPageDownAction); }
