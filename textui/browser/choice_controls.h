// The choice questions of the text-mode browser. A ONE_OF or CHECKBOX shows
// its current option in brackets; Enter opens a list of all options, plus
// and minus pick the next or previous one (on the boot and driver orders
// they move the entry instead). An ORDERED_LIST shows each entry on a row
// of its own; in its open list plus, minus and the pointer reorder the
// entries, and closing the list stores the order. The edit-active byte is
// set while the list is open.
#pragma once

#include "textui/box_controls.h"
#include "textui/browser/browser_controls.h"

struct ChoiceOption {
  EFI_STRING_ID StringId;
  UINT64 Value;
};

struct PopupSelectControl : BrowserControl {
  EFI_STRING_ID PromptId;
  UINT8 FocusedPromptForeground;
  UINT8 PromptForeground;
  UINT8 ValueColumn;
  UINT8 FocusedValueForeground;
  UINT8 FocusedValueBackground;
  UINT8 ValueForeground;
  ListBoxControl* Popup;         // owned while open
  UINT8 PopupDone;               // set by the popup's callback
  EFI_HII_HANDLE OptionsHandle;  // where the option strings live
  UINT16 Current;                // the shown option; in an ordered list the selected entry
  UINT16 OptionCount;
  ChoiceOption* Options;  // owned; an ordered list's entries in their order
  UINT8 Dragging;         // an ordered list's entry follows the pointer
  RefreshCountdown Refresh;
};

// Fills the option array from the question's options; the count may
// change between calls.
EFI_STATUS LoadOptions(PopupSelectControl& control);
// The shown option of a ONE_OF: the stored value's; an unmatched value is
// repaired from the default or the smallest option and written back.
void SyncSelectedOption(PopupSelectControl& control);
// The first option of the stored value, else the first; nothing stored.
void FindSelectedOption(PopupSelectControl& control);
// Plus and minus on an entry of the boot, legacy or driver order: the
// entry takes its neighbour's place.
void StepOrderListEntry(PopupSelectControl& control, bool up);
// Puts the entries of an ordered list into the stored order.
void SyncOrderedListFromValue(PopupSelectControl& control);
// Stores the shown option through the frame's callback and tells the
// owning driver; NULL when the control is gone after the driver's answer.
PopupSelectControl* StoreSelectedOption(PopupSelectControl& control);
// Stores an ordered list's order.
void StoreOrderedList(PopupSelectControl& control);

// The list of the options, opened over the screen with the rows' strings
// and the selection; false when it cannot be made.
bool OpenChoicePopup(PopupSelectControl& control, ControlCallback callback, UINT32 minimumWidth);
void CloseChoicePopup(PopupSelectControl& control);
// The option texts as the list shows them, after a reorder.
void RefreshPopupRows(PopupSelectControl& control);
// "[text]" of an option, cut to `cells` with "..." at `cutAt`.
void DrawBracketedOption(const PopupSelectControl& control, UINT32 column, UINT32 row, EFI_STRING_ID id, UINTN cells,
                         UINTN cutAt, UINT8 attribute);

EFI_STATUS PopupSelectControlCreate(BaseObject** object);
EFI_STATUS PopupSelectControlDestroy(BaseObject* object, bool free);
EFI_STATUS PopupSelectControlInitialize(BaseObject* object, const ControlRecord* record);
EFI_STATUS ChoiceRefresh(PopupSelectControl& control, const ActionObject& action);
