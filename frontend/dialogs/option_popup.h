// The option popup: a list of choices over the current screen, with "Ok"
// and "Cancel". The post manager's menu is served by it during the
// graphical session, and reference rows of the form pages bind its list to
// their control. Choosing a row ends it with that row; the buttons and Esc
// end it without a choice.
#pragma once

#include "frontend/item_tree.h"
#include "platform/board/post_manager.h"

// The choices the list shows: the selectable items' strings, in order, and
// the package they belong to. The list's binding record is built from them.
struct PopupListState {
  UINT16 count = 0;
  EFI_STRING_ID* strings = nullptr;  // owned pool array of `count` ids
  EFI_HII_HANDLE handle = nullptr;
};
extern constinit PopupListState PopupList;

struct OptionPopupPage {
  ItemNode* nodes = nullptr;  // owned node array
  ItemNode* root = nullptr;
  // A copy of the descriptor last bound to the list; it refers to a control
  // of the forms engine and is dropped with the page.
  ItemDescriptor* bound = nullptr;
};
extern constinit OptionPopupPage OptionPopup;

inline constexpr uint32_t kPopupListRow = 0x15;

// What a caller asks for, built per call: the items ordered with the
// selectable ones first.
struct OptionPopupRequest {
  EFI_STRING_ID title;
  UINT16 count;
  PostMenuItem* items;  // owned copy, or null when count is 0
  EFI_STRING_ID legend;
  EFI_HII_HANDLE handle;
  UINT16 unselectable;
};

// Post manager member ShowPostMenu: EFI_INVALID_PARAMETER for a null array
// or out pointer, EFI_OUT_OF_RESOURCES, EFI_UNSUPPORTED when the popup ended
// without a choice (Esc or a button), else EFI_SUCCESS with the caller's
// position of the chosen item. A null handle means the driver's strings.
EFI_STATUS ShowOptionPopup(EFI_HII_HANDLE handle, EFI_STRING_ID title, EFI_STRING_ID legend, PostMenuItem* items,
                           UINT16 count, UINT16* selection);
// The statuses by which callers of ShowOptionPopup learn that the user
// dismissed the popup.
inline bool IsPopupDismissed(EFI_STATUS status) { return status == EFI_UNSUPPORTED || status == EFI_ABORTED; }
// Runs the popup for a request; whether and which row the list chose.
struct PopupChoice {
  bool chosen;
  UINT16 index;
};
PopupChoice RunOptionPopup(const OptionPopupRequest& request);

// Builds the page anew from its table; releases it at the session's end.
void BuildOptionPopup();
void ReleaseOptionPopup();
// Binds the list of the tree to an engine control.
void BindPopupListToControl(ItemNode* tree, const ItemDescriptor* descriptor);
// The list's binding record: one option per string of the list state.
QuestionBindingRecord* BuildPopupListBinding();
// Empties the list state.
void ClearPopupList();

void OnOptionPopupOk(ItemDescriptor* descriptor);
void OnOptionPopupCancel(ItemDescriptor* descriptor);
