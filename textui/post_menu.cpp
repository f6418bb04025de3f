// The POST menu: a list box over the caller's items that ends when an item
// without a callback is chosen, on Escape, or on the hot key of an item
// that only its hot key reaches. The caller's selection is an index into
// its own array, in and out.
#include "textui/post_menu.h"

#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/strings.h"
#include "textui/boot_upcalls.h"
#include "textui/built_opcodes.h"
#include "textui/control_actions.h"
#include "textui/modal_dialog.h"
#include "textui/post_dialogs.h"
#include "textui/screen.h"

namespace {

PostMenuRun& MenuOf(BaseObject* context) { return *static_cast<PostMenuRun*>(context); }

// Enter on an item: its callback runs and the menu stays; an item without
// one ends the menu. Escape reports no index.
void ReportMenuChoice(BaseObject* context, BaseObject*, void* data) {
  if (data == nullptr) return;
  PostMenuRun& menu = MenuOf(context);
  ListBoxControl& list = *menu.List;
  const UINT16 at = *static_cast<UINT16*>(data);
  if (at >= list.ItemCount) return;
  const PostMenuItem chosen = list.Items[at];
  if (chosen.Callback == nullptr) {
    list.Selected = at;
    list.Done = 1;
    return;
  }
  UINT16 index = CallerIndexOf(chosen);
  chosen.Callback(chosen.CallbackContext, &list, &index);
  RefreshPostMenuItems(menu);
}

bool HasHotKeyOnlyItem(const ListBoxControl& list) {
  for (UINT16 i = 0; i < list.ItemCount; ++i) {
    if (list.Items[i].Kind == PostMenuItemKind::HotKeyOnly) return true;
  }
  return false;
}

const PostMenuItem* HotKeyOnlyItemFor(const ListBoxControl& list, const ActionObject& action) {
  if (action.Kind != ActionKind::Key) return nullptr;
  const EFI_KEY_DATA& key = action.Data.Key.KeyData;
  for (UINT16 i = 0; i < list.ItemCount; ++i) {
    const PostMenuItem& item = list.Items[i];
    if (item.Kind == PostMenuItemKind::HotKeyOnly && item.HotKeyScanCode == key.Key.ScanCode &&
        item.HotKeyCharacter == key.Key.UnicodeChar &&
        KeyDataMatches(key.KeyState.KeyShiftState, item.HotKeyShiftState)) {
      return &item;
    }
  }
  return nullptr;
}

// A click beside the box in setup is taken as Escape.
bool IsEscape(const ListBoxControl& list, const ActionObject& action) {
  if (action.Kind == ActionKind::Key) {
    return static_cast<ControlActionCode>(MapKeyToActionHook(action.Data.Key)) == ControlActionCode::Abort;
  }
  if (action.Kind != ActionKind::Mouse || CurrentPostStatus != PostStatus::SetupRunning) return false;
  const MouseAction& at = action.Data.Mouse;
  const bool inside = at.Column >= list.Left && at.Column < list.Left + list.Width && at.Row >= list.Top &&
                      at.Row < list.Top + list.Height;
  const ClickRecord click = {.Row = at.Row, .Column = at.Column, .Kind = at.Kind};
  const auto code = static_cast<ControlActionCode>(MapClickToActionHook(&click));
  return !inside && (code == ControlActionCode::Abort || code == ControlActionCode::PointerDismiss);
}

bool IsEnter(const ActionObject& action) {
  return action.Kind == ActionKind::Key &&
         static_cast<ControlActionCode>(MapKeyToActionHook(action.Data.Key)) == ControlActionCode::Select;
}

void RereadTitle(PostMenuRun& menu) {
  if (menu.TitleId == 0) return;
  CHAR16* title = GetHiiString(StringsHandleOf(menu.Record), menu.TitleId, nullptr);
  if (title == nullptr) return;
  IgnoreStatus(FreePoolAndClear(&menu.List->Title));
  menu.List->Title = title;
}

// The list's first position that the cursor may take, from the caller's
// selection on; the list's item count when there is none.
UINT16 StartPosition(const ListBoxControl& list, UINT16 callerIndex) {
  const UINT16 at = ListPositionOf(list, callerIndex);
  if (at < ListedItemCount(list) && CursorCanStandOn(list.Items[at])) return at;
  for (UINT16 i = 0; i < ListedItemCount(list); ++i) {
    if (CursorCanStandOn(list.Items[i])) return i;
  }
  return list.ItemCount;
}

EFI_STATUS RunPostMenu(PostMenuRun& menu, ActionObject& actions, UINT16& selection) {
  ListBoxControl& list = *menu.List;
  const auto track = [&] { selection = CallerIndexOf(list.Items[list.Selected]); };
  while (list.Done == 0) {
    if (!NextAction(list, actions)) continue;
    track();
    const bool escape = IsEscape(list, actions);
    const bool enter = IsEnter(actions);
    if (const PostMenuItem* item = HotKeyOnlyItemFor(list, actions); item != nullptr) {
      selection = CallerIndexOf(*item);
      return EFI_ABORTED;
    }
    if (escape && actions.Kind == ActionKind::Mouse) {
      IgnoreStatus(actions.Methods->ClearAction(&actions));
    } else {
      IgnoreStatus(list.Methods->HandleAction(&list, &actions));
    }
    track();
    if (enter) {
      RereadTitle(menu);
      RefreshPostMenuItems(menu);
      track();
    }
    if (escape && !HasHotKeyOnlyItem(list)) return EFI_ABORTED;
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ShowTextPostMenu(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID legendId, PostMenuItem* items,
                            UINT16 count, UINT16* selection) {
  if (selection == nullptr || items == nullptr || count == 0) return EFI_INVALID_PARAMETER;
  const UINT64 strings = handle == nullptr ? kEngineStringsHandle : reinterpret_cast<UINT64>(handle);
  PostMenuRun menu{};
  menu.Items = items;
  menu.Count = count;
  menu.TitleId = titleId;
  menu.LegendId = legendId;
  menu.Record = RecordForOpcode(nullptr, strings, ControlType::Locked);
  ModalActions actions;
  if (actions.Get() == nullptr) return EFI_OUT_OF_RESOURCES;
  OwnedBox box;
  if (const EFI_STATUS status = ListBoxControlClass.Control.Object.Create(box.OutParam()); EFI_ERROR(status)) {
    return status;
  }
  menu.List = box.As<ListBoxControl>();
  if (const EFI_STATUS status = SetMenuItems(menu); EFI_ERROR(status)) return status;
  const UINT16 start = StartPosition(*menu.List, *selection);
  if (start >= menu.List->ItemCount) return EFI_UNSUPPORTED;
  menu.List->Selected = start;
  IgnoreStatus(menu.List->Methods->SetCallback(menu.List, &menu, ReportMenuChoice, nullptr));
  const EFI_STATUS status = RunPostMenu(menu, *actions.Get(), *selection);
  box.Reset();
  MarkRowsDirty(0, ScreenRows - 1);
  FlushScreenBuffer();
  return status;
}
