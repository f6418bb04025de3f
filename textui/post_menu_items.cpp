#include <algorithm>
#include <span>

#include "engine/memory.h"
#include "platform/owned.h"
#include "textui/post_menu.h"
#include "textui/screen.h"

namespace {

bool ListedFirst(const PostMenuItem& item) {
  return item.Kind != PostMenuItemKind::NeverSelected && item.Kind != PostMenuItemKind::HotKeyOnly;
}

// The shown items in order, then the never-selected and hot-key-only ones.
UINT16 OrderItems(PostMenuItem* items, UINT16 count, PostMenuItem* list) {
  for (UINT16 i = 0; i < count; ++i) {
    if (items[i].StringId == kHiddenMenuItemId) items[i].Kind = PostMenuItemKind::NeverSelected;
  }
  UINT16 at = 0;
  for (const bool first : {true, false}) {
    for (UINT16 i = 0; i < count; ++i) {
      if (ListedFirst(items[i]) != first) continue;
      list[at] = items[i];
      CallerIndexOf(list[at++]) = i;
    }
  }
  return static_cast<UINT16>(std::ranges::count_if(std::span(items, count), ListedFirst));
}

bool SameItem(const PostMenuItem& copy, const PostMenuItem& item) {
  return copy.Kind == item.Kind && copy.Callback == item.Callback && copy.StringId == item.StringId &&
         copy.HotKeyScanCode == item.HotKeyScanCode && copy.HotKeyCharacter == item.HotKeyCharacter &&
         copy.HotKeyShiftState == item.HotKeyShiftState;
}

bool Unchanged(const PostMenuRun& menu) {
  const ListBoxControl& list = *menu.List;
  for (UINT16 i = 0; i < list.ItemCount; ++i) {
    const PostMenuItem& copy = list.Items[i];
    if (!SameItem(copy, menu.Items[CallerIndexOf(copy)])) return false;
  }
  return true;
}

// The box is laid out anew for the changed items and drawn on what was
// under it, so that a box that shrank leaves nothing behind.
void RebuildPostMenuList(PostMenuRun& menu) {
  ListBoxControl& list = *menu.List;
  const UINT16 selected = list.Selected < list.ItemCount ? CallerIndexOf(list.Items[list.Selected]) : 0;
  list.Width = 0;
  list.Height = 0;
  if (EFI_ERROR(SetMenuItems(menu))) return;
  const UINT16 at = ListPositionOf(list, selected);
  if (at < ListedItemCount(list)) list.Selected = at;
  if (list.SavedScreen != nullptr) *Screen.Current = *list.SavedScreen;
  Screen.Current->Signature = kLiveScreenSignature;
}

}  // namespace

EFI_STATUS SetMenuItems(PostMenuRun& menu) {
  PoolPtr<PostMenuItem> list(static_cast<PostMenuItem*>(EngineAllocateZeroPool(menu.Count * sizeof(PostMenuItem))));
  if (!list) return EFI_OUT_OF_RESOURCES;
  const UINT16 listed = OrderItems(menu.Items, menu.Count, list.Get());
  const ListBoxSetup setup = {.TitleId = menu.TitleId,
                              .ItemCount = menu.Count,
                              .Items = list.Get(),
                              .LegendId = menu.LegendId,
                              .Record = &menu.Record,
                              .NeverSelectedCount = static_cast<UINT16>(menu.Count - listed)};
  return ListBoxControlClass.SetListItems(menu.List, &setup);
}

UINT16 ListPositionOf(const ListBoxControl& list, UINT16 callerIndex) {
  for (UINT16 i = 0; i < list.ItemCount; ++i) {
    if (CallerIndexOf(list.Items[i]) == callerIndex) return i;
  }
  return list.ItemCount;
}

void RefreshPostMenuItems(PostMenuRun& menu) {
  if (Unchanged(menu)) return;
  RebuildPostMenuList(menu);
  ListBoxControl& list = *menu.List;
  const PostMenuItem& selected = list.Items[list.Selected];
  if (selected.Kind == PostMenuItemKind::Greyed) {
    StepSelection(list, true);
  } else if (!ListedFirst(selected) && selected.Callback == nullptr) {
    list.Done = 1;
  }
}
