// Opening the form pages: from a menu tab, a goto row, the back row or the
// engine, with the tab's memory of its page, the help of the focused row
// and the remembered row's focus.
#include "frontend/form_pages.h"

#include <cstring>

#include "boot/order_lists.h"
#include "engine/engine.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/engine_items.h"
#include "frontend/list_copies.h"
#include "frontend/page_display.h"
#include "frontend/row_refresh.h"
#include "gui/application.h"
#include "gui/containers/page_container.h"
#include "gui/focus_manager.h"
#include "gui/layer.h"
#include "gui/update_queue.h"
#include "platform/debug_port.h"

constinit FormPageState FormPages;
constinit UINT32 CurrentPageIndex = 0;
constinit RemovedPageMark RemovedCurrentPage = {};

namespace {

constexpr uint32_t kFormPagesItem = 0x781B;
constexpr uint32_t kPageListItem = 0x781E;
constexpr uint32_t kBackRowItem = 0x10011;
constexpr uint32_t kBackButtonItem = 0x781A;
constexpr uint32_t kTabListItem = 0x7818;
constexpr uint32_t kHelpItem = 0x7821;
constexpr EFI_FORM_ID kFavouritesForm = 10003;

ItemNode* FormPagesContainer() {
  return AdvancedFrameRoot != nullptr ? FindItemById(AdvancedFrameRoot, kFormPagesItem) : nullptr;
}

bool IsRemovedPage(const ItemNode& page) {
  const PageRecord* record = EnginePageAt(page.descriptor->page_index);
  return record == nullptr || record->HiiHandle == 0 || record->HiiHandle == kRemovedPageHandle;
}

CPageContainer* PageWidget(ItemNode* page) {
  return page != nullptr && page->widget != nullptr ? static_cast<CPageContainer*>(page->widget) : nullptr;
}

void CompleteTransition(ItemNode* page) {
  if (CPageContainer* widget = PageWidget(page); widget != nullptr && widget->transition.running != 0) {
    widget->OnAnimationEnd(kTransitionClient);
  }
}

// The layer that the focus settles on, and the containers above it told.
void FocusLayer(CLayer* layer) {
  CApplication& app = GetApplication();
  BroadcastSetFocus(app, layer);
  CLayer* owned = layer;
  while (owned != nullptr && owned->GetOwner() == nullptr) owned = owned->GetParent();
  if (owned == nullptr) return;
  LastFocusedLayer = owned;
  ProcessUpdateQueue(GetUpdateQueue());
  owned->DeliverMessage(static_cast<uint32_t>(WidgetMessage::kRevealFocus));
}

void FocusPage(ItemNode* page) {
  CLayer* target = FormPages.row_focus_request != 0 ? FindRememberedRowFocus(page) : nullptr;
  FormPages.row_focus_request = 0;
  if (target != nullptr) {
    FocusLayer(target);
    return;
  }
  CLayer* layer = LayerOf(*page);
  if (layer == nullptr) return;
  if (CLayer* first = layer->FindNextFocusable(layer->GetFirstChild())) BroadcastSetFocus(GetApplication(), first);
}

// The steps that every way of opening a page shares: refresh, widgets on
// first use, show it above the others and focus it.
void PresentPage(ItemNode* page, ItemNode* refreshed) {
  // The page's own readouts show only while their form is the current one,
  // so it is current before its texts are read.
  FormPages.form_id = page->descriptor->form_id;
  RefreshItemTexts(page);
  RefreshQuestionRows(page, true);
  PageFreshFlag = 1;
  if (page->widget == nullptr) {
    AttachItemWidgets(page);
    ApplyItemPass(page, ItemPass::kBind);
    ApplyItemPass(page, ItemPass::kUpdate);
  }
  RefreshItem(refreshed);
  FormPages.previous = FormPages.current;
  FormPages.current = page;
  if (CLayer* layer = LayerOf(*page)) {
    layer->SetVisible(true);
    layer->BringToFront();
  }
  // The form on screen, for the emulator scenarios.
  DebugPortWrite("setup: form page ");
  DebugPortHex(FormPages.form_id);
  DebugPortLine("");
  FocusPage(page);
}

// Byte 447 of "Setup" at 0 lets a tab switch slide the new page in; when
// the byte cannot be read the pages switch at once.
bool PageTransitionsEnabled() {
  constexpr UINT32 kSetupVariable = 0;
  constexpr UINTN kNoAnimationByte = 447;
  UINT8 off = 1;
  return !EFI_ERROR(GetVariableBytes(kSetupVariable, kNoAnimationByte, sizeof(off), &off, false)) && off == 0;
}

ItemNode* FindOrBuild(UINT32 page_index) {
  if (ItemNode* page = FindFormPageItem(page_index)) return page;
  BuildFormPageItems(page_index, page_index + 1);
  return FindFormPageItem(page_index);
}

void SetHelpText(const CHAR16* text) {
  ItemNode* help = AdvancedFrameRoot != nullptr ? FindItemById(AdvancedFrameRoot, kHelpItem) : nullptr;
  if (help == nullptr || help->widget == nullptr) return;
  const UINTN size = (StringLength(text) + 1) * sizeof(CHAR16);
  auto bytes = AllocateZeroed<uint8_t>(size);
  if (!bytes) return;
  std::memcpy(bytes.Get(), text, size);
  help->widget->SetValueType(WidgetValueType::kString);
  help->widget->SetValue(std::move(bytes), size);
}

// The page a tab stands for: the page itself or its ancestor below the top.
UINT32 TabPageOf(UINT32 page_index) {
  UINT32 index = page_index;
  for (UINT32 steps = 0; steps <= EnginePageCount(); ++steps) {
    const PageRecord* page = EnginePageAt(index);
    if (page == nullptr || page->ParentPageIndex == FormPages.top_page || page->ParentPageIndex == 0) break;
    index = page->ParentPageIndex;
  }
  return index;
}

}  // namespace

ItemNode* FindFormPageItem(UINT32 page_index) {
  ItemNode* container = FormPagesContainer();
  for (ItemNode* page = container != nullptr ? container->first_child : nullptr; page != nullptr; page = page->next) {
    if (HasDescriptor(*page) && page->descriptor->page_index == page_index && !IsRemovedPage(*page)) return page;
  }
  return nullptr;
}

ItemNode* FindFormPageItemByFormId(EFI_FORM_ID form_id) {
  ItemNode* container = FormPagesContainer();
  for (ItemNode* page = container != nullptr ? container->first_child : nullptr; page != nullptr; page = page->next) {
    if (HasDescriptor(*page) && page->descriptor->form_id == form_id) return page;
  }
  return nullptr;
}

void OpenFormPage(UINT32 page_index) {
  StopFormPageTransitions();
  ItemNode* page = FindOrBuild(page_index);
  if (page == nullptr) return;
  if (FormPages.favourites_mode != 0) {
    if (FormPages.favourites_step == 0) ++FormPages.favourites_depth;
    if (FormPages.favourites_step == 1 && FormPages.favourites_depth > 0) --FormPages.favourites_depth;
    FormPages.favourites_step = 0;
  }
  HideFormPages();
  MarkTabPage(page_index);
  Pages.return_focus = page->descriptor;
  CurrentPageIndex = page->descriptor->page_index;
  PresentPage(page, AdvancedFrameRoot);
}

void OnMenuTabActivated(ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor->Static() == nullptr) return;
  FormPages.favourites_mode = 0;
  HideFormPages();
  StopFormPageTransitions();
  const UINT32 shown = descriptor->Static()->shown_page_index;
  ItemNode* page = FindOrBuild(shown);
  if (page == nullptr) return;
  const EFI_FORM_ID previous_form = FormPages.form_id;
  Pages.return_focus = descriptor;
  CurrentPageIndex = page->descriptor->page_index;
  PresentPage(page, page);
  if (FormPages.tab_select_in_progress == 0 && FormPages.form_id != previous_form && PageTransitionsEnabled()) {
    StartFormPageTransition();
  }
  FormPages.last_activated = descriptor;
}

void OnBackRowActivated(ItemDescriptor* descriptor) {
  FormPages.favourites_step = 1;
  if (FormPages.favourites_mode != 0 && FormPages.favourites_depth == 1) {
    if (const PageRecord* favourites = FindPageByFormId(kFavouritesForm)) OpenFormPage(favourites->PageIndex);
    return;
  }
  const PageRecord* page = descriptor != nullptr ? EnginePageAt(descriptor->page_index) : nullptr;
  if (page != nullptr) OpenFormPage(page->ParentPageIndex);
}

void OnQuestionRowFocus(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t, WidgetNotifyCode) {
  if (descriptor == nullptr || descriptor->origin != ItemOrigin::kEngine || descriptor->Control() == nullptr) return;
  if (argument.value_or(0) != 0) {
    SetHelpText(u"");
    return;
  }
  const ControlRecord& control = *descriptor->Control();
  if (FormPages.current != nullptr && HasDescriptor(*FormPages.current)) {
    FormPages.current->descriptor->remembered_statement = control.StatementOrdinal;
    FormPages.current->descriptor->remembered_list = control.ListKey;
  }
  PoolPtr<CHAR16> help(
      GetHiiString(reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle), control.HelpStringId, nullptr));
  SetHelpText(help ? help.Get() : u"");
}

void HideFormPages() {
  ItemNode* container = FormPagesContainer();
  for (ItemNode* page = container != nullptr ? container->first_child : nullptr; page != nullptr; page = page->next) {
    if (CLayer* layer = LayerOf(*page)) layer->SetVisible(false);
  }
}

void MarkTabPage(UINT32 page_index) {
  ItemNode* tabs = AdvancedFrameRoot != nullptr ? FindItemById(AdvancedFrameRoot, kTabListItem) : nullptr;
  if (tabs == nullptr) return;
  EFI_FORM_ID tab_form = kFavouritesForm;
  if (FormPages.favourites_mode == 0) {
    const PageRecord* tab_page = EnginePageAt(TabPageOf(page_index));
    if (tab_page == nullptr) return;
    tab_form = tab_page->FormId;
  }
  for (ItemNode* tab = tabs->first_child; tab != nullptr; tab = tab->next) {
    if (!HasDescriptor(*tab) || tab->descriptor->Static() == nullptr) continue;
    if (tab->descriptor->form_id != tab_form) continue;
    tab->descriptor->Static()->shown_page_index = page_index;
    return;
  }
}

CLayer* FindRememberedRowFocus(ItemNode* page) {
  if (page == nullptr || !HasDescriptor(*page)) return nullptr;
  const ItemDescriptor& remembered = *page->descriptor;
  ItemNode* list = FindItemById(page, kPageListItem);
  ItemNode* row = list != nullptr ? list->first_child : nullptr;
  if (row != nullptr && row->item_id == kBackRowItem) row = row->next;
  for (; row != nullptr; row = row->next) {
    if (!HasDescriptor(*row) || row->descriptor->origin != ItemOrigin::kEngine) continue;
    const ControlRecord* control = row->descriptor->Control();
    if (control == nullptr || control->StatementOrdinal != remembered.remembered_statement ||
        control->ListKey != remembered.remembered_list) {
      continue;
    }
    CLayer* layer = LayerOf(*row);
    return layer != nullptr ? layer->FindNextFocusable(layer->GetFirstChild()) : nullptr;
  }
  return nullptr;
}

void StopFormPageTransitions() {
  CompleteTransition(FormPages.previous);
  CompleteTransition(FormPages.current);
}

void StartFormPageTransition() {
  if (CPageContainer* previous = PageWidget(FormPages.previous)) {
    CompleteTransition(FormPages.previous);
    previous->fade = 1;
    previous->StartTransition();
  }
  if (CPageContainer* current = PageWidget(FormPages.current)) current->StartTransition();
  CApplication& app = GetApplication();
  if (app.animate_request != 0) {
    app.animate_request = 0;
    NotifyPaintSubscribers(app, PaintEvent::kAnimate);
  }
}

EFI_STATUS LeaveCurrentFormPage() {
  const PageRecord* page = EnginePageAt(CurrentPageIndex);
  if (page != nullptr && page->ParentPageIndex != 0 && page->ParentPageIndex != FormPages.top_page) {
    OpenFormPage(page->ParentPageIndex);
  } else {
    ConfirmExitWithoutSaving();
  }
  return EFI_SUCCESS;
}

void ReleaseFormPages(ItemNode* container) {
  if (container != nullptr) {
    while (ItemNode* page = container->first_child) {
      RemoveChildItem(container, page);
      // The back row's button carries the one record that the page owns.
      if (ItemNode* back = FindItemById(page, kBackButtonItem); back != nullptr && HasDescriptor(*back)) {
        FreePoolBlock(back->descriptor->data);
      }
      FreeItemTree(page);
    }
  }
  // The rows of the list pages went with their pages, and with them the
  // options rewritten for them.
  ReleaseListControls();
  ReleaseOrderLists();
  FormPages = {};
  CurrentPageIndex = 0;
}
