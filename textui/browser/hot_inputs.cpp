// Hot keys and hot clicks: an action that matches one runs its callback
// and is used up.
#include "textui/boot_upcalls.h"
#include "textui/browser/upcalls.h"

namespace {

template <typename Object, const ObjectMethods& Methods>
EFI_STATUS CreateInput(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(Object), BaseObjectClass, &Methods);
}

EFI_STATUS DestroyInputBinding(BaseObject* object, bool free) { return BaseObjectDestroy(object, free); }

void RunAndClear(BaseObject& object, ActionObject& action) {
  if (object.Callback != nullptr) object.Callback(object.CallbackContext, &object, object.CallbackData);
  IgnoreStatus(action.Methods->ClearAction(&action));
}

EFI_STATUS HotkeyObjectInitialize(HotkeyObject* hotkey, const FunctionKeyRow* row) {
  hotkey->Key = row->Key;
  hotkey->ShiftState = row->ShiftState;
  hotkey->Flag = row->Flag;
  hotkey->Handler = row->Handler;
  return EFI_SUCCESS;
}

bool KeyMatches(const EFI_INPUT_KEY& key, UINT32 shiftState, const KeyEventRecord& record) {
  const EFI_KEY_DATA& data = record.KeyData;
  return data.Key.ScanCode == key.ScanCode && data.Key.UnicodeChar == key.UnicodeChar &&
         KeyDataMatches(data.KeyState.KeyShiftState, shiftState);
}

EFI_STATUS HotkeyObjectHandleAction(BaseObject* object, ActionObject* action) {
  auto* hotkey = static_cast<HotkeyObject*>(object);
  if (action->Kind != ActionKind::Key || !KeyMatches(hotkey->Key, hotkey->ShiftState, action->Data.Key)) {
    return EFI_UNSUPPORTED;
  }
  RunAndClear(*object, *action);
  return EFI_SUCCESS;
}

EFI_STATUS HotclickObjectInitialize(HotclickObject* hotclick, const HotClickRow* row) {
  hotclick->Left = row->Left;
  hotclick->Top = row->Top;
  hotclick->Right = row->Right;
  hotclick->Bottom = row->Bottom;
  hotclick->Flag = row->Flag;
  return EFI_SUCCESS;
}

EFI_STATUS HotclickObjectHandleAction(BaseObject* object, ActionObject* action) {
  auto* hotclick = static_cast<HotclickObject*>(object);
  if (action->Kind != ActionKind::Mouse) return EFI_UNSUPPORTED;
  const PageObject* page = CurrentPageObject();
  if (page == nullptr || (page->Page.Flags & kPageModal) != 0) return EFI_UNSUPPORTED;
  const ClickRecord& click = action->Data.Mouse;
  if (click.Column < hotclick->Left || click.Column > hotclick->Right || click.Row < hotclick->Top ||
      click.Row > hotclick->Bottom) {
    return EFI_UNSUPPORTED;
  }
  RunAndClear(*object, *action);
  return EFI_SUCCESS;
}

}  // namespace

constinit HotkeyMethods HotkeyObjectClass = {
    .Object =
        {
            .Create = CreateInput<HotkeyObject, HotkeyObjectClass.Object>,
            .Destroy = DestroyInputBinding,
            .Initialize = ReturnUnsupportedStub,
            .Draw = DoNothing,
            .HandleAction = HotkeyObjectHandleAction,
            .SetCallback = ForwardSetCallbackToObject,
        },
    .Initialize = HotkeyObjectInitialize,
};

constinit HotclickMethods HotclickObjectClass = {
    .Object =
        {
            .Create = CreateInput<HotclickObject, HotclickObjectClass.Object>,
            .Destroy = DestroyInputBinding,
            .Initialize = ReturnUnsupportedStub,
            .Draw = DoNothing,
            .HandleAction = HotclickObjectHandleAction,
            .SetCallback = ForwardSetCallbackToObject,
        },
    .Initialize = HotclickObjectInitialize,
};

bool IsFunctionKey(const KeyEventRecord& key) {
  for (const FunctionKeyRow& row : FunctionKeyTable()) {
    if (KeyMatches(row.Key, row.ShiftState, key)) return true;
  }
  return false;
}
