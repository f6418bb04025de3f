// The form pages of the advanced mode: each engine page becomes, on first
// use, a page item under the frame's form page container, holding a list of
// question rows. Opening a page hides the others, refreshes it and moves
// the focus into it; the focused row's help goes to the frame's help label
// and the row is remembered, so that a rebuilt page gives it the focus
// again. The page trees are allocated node by node and live until the frame
// is released.
#pragma once

#include "engine/frontend_upcalls.h"
#include "frontend/item_tree.h"

class CLayer;
struct StyleTableRow;

// Where the advanced mode's navigation stands.
struct FormPageState {
  ItemNode* current = nullptr;   // the page item on screen
  ItemNode* previous = nullptr;  // the one before the last switch
  EFI_FORM_ID form_id = 10004;   // of the page last opened
  UINT16 top_page = 0;           // the page of form 10001: its children are the tabs' pages
  uint8_t favourites_mode = 0;
  uint8_t favourites_depth = 0;
  uint8_t favourites_step = 0;    // 0 forward, 1 back, 2 from the favourites tab
  uint8_t row_focus_request = 0;  // a rebuild replaced rows: focus the remembered one
  uint8_t tab_select_in_progress = 0;
  ItemDescriptor* last_activated = nullptr;  // the tab or favourite last activated
};
extern constinit FormPageState FormPages;

// The page item of a page index (skipping pages the engine removed), or
// null while it is not built.
ItemNode* FindFormPageItem(UINT32 page_index);
ItemNode* FindFormPageItemByFormId(EFI_FORM_ID form_id);

// Handlers of the menu tabs, the back row and the question rows' focus.
void OnMenuTabActivated(ItemDescriptor* descriptor);
void OnBackRowActivated(ItemDescriptor* descriptor);
void OnQuestionRowFocus(ItemDescriptor* descriptor, WidgetCallbackArgument argument, uint32_t flags,
                        WidgetNotifyCode code);

void HideFormPages();
// Records the page as the one its tab shows.
void MarkTabPage(UINT32 page_index);
// The first focusable layer of the remembered row, or null.
CLayer* FindRememberedRowFocus(ItemNode* page);
void StopFormPageTransitions();
void StartFormPageTransition();

// Frees every form page tree; the frame calls it as it is released.
void ReleaseFormPages(ItemNode* container);
// The look of the form pages.
const StyleTableRow* FormPageStyles();
