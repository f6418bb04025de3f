// Where the favourites meet the rest of setup: the session's start, F3 and
// the frame's button, and the favourites tab of the advanced frame.
#include "frontend/favourites.h"

#include "engine/frontend_upcalls.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/engine_items.h"
#include "frontend/form_pages.h"
#include "frontend/page_display.h"
#include "frontend/style_table.h"
#include "frontend/tree_map.h"
#include "platform/debug_port.h"
#include "platform/owned.h"
#include "platform/services.h"

namespace {

constexpr EFI_GUID kFavouritesGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};
constexpr uint32_t kPageListItem = 0x781E;
constexpr uint32_t kPageListKind = 0x10011;
// Byte 447 of "Setup" at 0 lets a tab switch slide the new page in.
constexpr UINT32 kSetupVariable = 0;
constexpr UINTN kNoAnimationByte = 447;

bool ListWasDeleted() {
  UINT8 deleted = 0;
  UINTN size = sizeof(deleted);
  return !EFI_ERROR(RuntimeServices().GetVariable(const_cast<CHAR16*>(u"CheckFavDelAll"),
                                                  const_cast<EFI_GUID*>(&kFavouritesGuid), nullptr, &size, &deleted)) &&
         deleted != 0;
}

ItemNode* NewFavouritesList(PageRecord& page) {
  auto node = AllocateZeroed<ItemNode>();
  auto descriptor = AllocateZeroed<ItemDescriptor>();
  if (!node || !descriptor) return nullptr;
  descriptor->origin = ItemOrigin::kEngine;
  descriptor->kind = kPageListKind;
  descriptor->data = &page;
  descriptor->page_index = page.PageIndex;
  descriptor->form_id = page.FormId;
  node->descriptor = descriptor.Release();
  node->widget_type = WidgetType::kVerticalList;
  node->item_id = kPageListItem;
  node->refresh = RefreshLevel::kFullUpdate;
  return node.Release();
}

void BuildFavouriteRows(ItemNode* list) {
  for (const MyFavEntry& entry : FavouriteEntries()) {
    const ControlRecord* control = FindFavouriteControl(entry);
    if (control == nullptr || !HasQuestionRow(*control)) continue;
    if (BuildQuestionRow(list, *control, OnQuestionRowFocus) == nullptr) return;
  }
}

// The tab's page gets a fresh list of the favourites' rows.
void RebuildFavouritesPage(ItemNode* page) {
  ItemNode* old_list = FindItemById(page, kPageListItem);
  if (old_list != nullptr) {
    if (old_list->widget != nullptr) DetachItemWidgets(old_list);
    RemoveChildItem(page, old_list);
    FreeItemTree(old_list);
  }
  ItemNode* list = NewFavouritesList(*static_cast<PageRecord*>(page->descriptor->data));
  if (list == nullptr) return;
  AppendChildItem(page, list);
  BuildFavouriteRows(list);
  ApplyStyleRecursive(page, FormPageStyles());
  if (page->widget == nullptr) return;
  AttachItemWidgets(list);
  ApplyItemPass(list, ItemPass::kBind);
  PageFreshFlag = 1;
}

bool SlidesEnabled() {
  UINT8 off = 1;
  return !EFI_ERROR(GetVariableBytes(kSetupVariable, kNoAnimationByte, sizeof(off), &off, false)) && off == 0;
}

}  // namespace

void StartFavourites() {
  if (!ListWasDeleted()) BuildDefaultFavourites();
  LoadFavouritesList();
  ReleaseTreeMapPage();
  IgnoreStatus(BuildTreeMapPage() ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES);
  Favourites.changed = 1;
  // The scenarios wait for these lines.
  DebugPortWrite("setup: favourites ");
  DebugPortHex(static_cast<UINT64>(Favourites.count));
  DebugPortLine("");
}

void OpenFavouritesKey() {
  if (Pages.current != nullptr && Pages.current == AdvancedFrameRoot) ShowTreeMapPage();
}

void OnFavouritesButtonEvent(ItemDescriptor*) { ShowTreeMapPage(); }

void OnFavouritesTabActivated(ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor->Static() == nullptr) return;
  FormPages.favourites_mode = 1;
  FormPages.favourites_step = 2;
  UINT32 page_index = descriptor->Static()->shown_page_index;
  if (Favourites.changed != 0) {
    Favourites.changed = 0;
    FormPages.favourites_depth = 0;
    ItemNode* page = FindFormPageItemByFormId(kFavouritesFormId);
    if (page == nullptr || !HasDescriptor(*page) || page->descriptor->data == nullptr) return;
    RebuildFavouritesPage(page);
    page_index = page->descriptor->page_index;
    DebugPortLine("setup: favourites tab rebuilt");
    CurrentPageIndex = page_index;
  }
  const EFI_FORM_ID previous_form = FormPages.form_id;
  OpenFormPage(page_index);
  FormPages.last_activated = descriptor;
  if (SlidesEnabled() && FormPages.tab_select_in_progress == 0 && previous_form != kFavouritesFormId) {
    StartFormPageTransition();
  }
}
