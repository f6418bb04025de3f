// The POST menu's list: the caller's items reordered for the list box, each
// copy remembering where it came from, and kept in step with the caller's
// array when an item's callback changes it.
#pragma once

#include "textui/box_controls.h"

// One menu being shown. It is the owner the list reports to.
struct PostMenuRun : BaseObject {
  PostMenuItem* Items;  // the caller's
  UINT16 Count;
  ControlRecord Record;
  EFI_STRING_ID TitleId;
  EFI_STRING_ID LegendId;
  ListBoxControl* List;
};

// Where a list item stands in the caller's array.
inline UINT16& CallerIndexOf(PostMenuItem& copy) { return copy.Reserved2; }
inline UINT16 CallerIndexOf(const PostMenuItem& copy) { return copy.Reserved2; }

// Hidden items become never-selected in the caller's array too.
EFI_STATUS SetMenuItems(PostMenuRun& menu);
// The list position of the caller's item, or the list's item count.
UINT16 ListPositionOf(const ListBoxControl& list, UINT16 callerIndex);
// Takes the caller's array again when it changed.
void RefreshPostMenuItems(PostMenuRun& menu);
