// An ORDERED_LIST question: one "[entry]" a row right of the prompt. Its
// list reorders the entries with plus, minus or the pointer, and closing
// the list, with Enter or Escape, stores the order.
#include <algorithm>

#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "textui/browser/choice_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT32 kEntryCells = 2;  // a longer text is cut ...
constexpr UINT32 kEntryCut = 4;    // ... to this much less than the room, with "..."
constexpr UINT32 kPopupPadding = 5;

void OrderedListPopupCallback(BaseObject* context, BaseObject*, void* data) {
  auto* control = static_cast<PopupSelectControl*>(context);
  control->PopupDone = 1;
  if (data != nullptr) control->Current = *static_cast<const UINT16*>(data);
}

// Moves the selected entry one place up (towards the first) or down.
EFI_STATUS MoveOrderedListEntry(PopupSelectControl& control, bool up) {
  const UINT16 at = control.Current;
  if (control.OptionCount == 0 || (up && at == 0) || (!up && at + 1 >= control.OptionCount)) return EFI_NOT_FOUND;
  const UINT16 other = up ? static_cast<UINT16>(at - 1) : static_cast<UINT16>(at + 1);
  std::swap(control.Options[at], control.Options[other]);
  if (control.Popup != nullptr) {
    RefreshPopupRows(control);
    control.Popup->Selected = other;
    IgnoreStatus(control.Methods->Draw(&control));
  }
  return EFI_SUCCESS;
}

UINT32 WidestEntry(const PopupSelectControl& control) {
  UINTN widest = 0;
  const EFI_HII_HANDLE handle = control.OptionsHandle;
  for (UINT16 i = 0; i < control.OptionCount; ++i) {
    widest = std::max(widest, GetStringWidthColumns(handle, control.Options[i].StringId));
  }
  return static_cast<UINT32>(widest) + kPopupPadding;
}

// A pointer press on the selected row starts a drag; while it runs, a drag
// above that row moves the entry up, below it down.
ControlActionCode DragCode(PopupSelectControl& control, const ActionObject& action, ControlActionCode code) {
  const ListBoxControl& list = *control.Popup;
  if (action.Kind != ActionKind::Mouse || code == ControlActionCode::Select) return code;
  const ClickRecord& click = action.Data.Mouse;
  const bool inColumns = click.Column >= list.Left && click.Column < static_cast<UINT32>(list.Left + list.Width);
  const bool inRows = click.Row + 1 >= list.Top && click.Row <= static_cast<UINT32>(list.Top + list.Height);
  if (!inColumns || !inRows) return code;
  if (code != ControlActionCode::PointerDrag) {
    control.Dragging = 0;
    return code;
  }
  // The first row of the list is below its frame line.
  const UINT32 selectedRow = list.Top + 1U + list.Selected - list.FirstVisible;
  if (control.Dragging == 0) {
    if (click.Row == selectedRow) control.Dragging = 1;
    return ControlActionCode::None;
  }
  if (click.Row < selectedRow) return ControlActionCode::Plus;
  if (click.Row > selectedRow) return ControlActionCode::Minus;
  return ControlActionCode::None;
}

EFI_STATUS HandleOpenList(PopupSelectControl& control, ActionObject& action, ControlActionCode code) {
  code = DragCode(control, action, code);
  EFI_STATUS status = control.Popup->Methods->HandleAction(control.Popup, &action);
  if (control.Popup != nullptr && control.PopupDone == 0) control.Current = control.Popup->Selected;
  if (control.PopupDone != 0) {
    CloseChoicePopup(control);
    StoreOrderedList(control);
    return status;
  }
  if (code == ControlActionCode::Plus || code == ControlActionCode::Minus) {
    static_cast<void>(MoveOrderedListEntry(control, code == ControlActionCode::Plus));
    if (control.Popup != nullptr) control.Current = control.Popup->Selected;
    status = EFI_SUCCESS;
  }
  return status;
}

EFI_STATUS OrderedListControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(PopupSelectControl), PopupSelectControlClass.Object,
                             &OrderedListControlClass.Object);
}

EFI_STATUS OrderedListControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = PopupSelectControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* control = static_cast<PopupSelectControl*>(object);
  control->Record.HelpStringId = GetHelpStringId(OpcodeOf(control->Record));
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControlDraw(BaseObject* object) {
  auto* control = static_cast<PopupSelectControl*>(object);
  if (control->Popup != nullptr) {
    IgnoreStatus(control->Popup->Methods->Draw(control->Popup));
    return EFI_SUCCESS;
  }
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  if (const EFI_STATUS status = LoadOptions(*control); EFI_ERROR(status)) return status;
  SyncOrderedListFromValue(*control);
  const bool grey = condition == ConditionResult::GrayedOut;
  const bool focused = control->Focus != 0;
  UINT8 prompt = focused ? control->FocusedPromptForeground : control->PromptForeground;
  UINT8 value = focused ? static_cast<UINT8>(control->FocusedValueForeground | control->FocusedValueBackground)
                        : static_cast<UINT8>(control->ValueForeground | control->Background);
  if (grey) {
    prompt = kGreyedForeground;
    value = static_cast<UINT8>((value & 0xF0) | kGreyedForeground);
  }
  CHAR16* text = ControlString(*control, control->PromptId);
  DrawPromptArea(*control, text != nullptr ? text : u" ", static_cast<UINT8>(prompt | control->Background));
  IgnoreStatus(FreePoolAndClear(&text));
  const UINT32 room = control->Width > control->ValueColumn ? control->Width - control->ValueColumn : 0;
  for (UINT16 i = 0; i < control->OptionCount && room > kEntryCut; ++i) {
    DrawBracketedOption(*control, control->Left + control->ValueColumn, control->Top + i, control->Options[i].StringId,
                        room - kEntryCells, room - kEntryCut, value);
  }
  MarkRowsDirty(control->Top, control->Top + std::max<UINT32>(control->OptionCount, 1) - 1U);
  return grey ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS OrderedListControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* control = static_cast<PopupSelectControl*>(object);
  if (action->Kind == ActionKind::Tick) return ChoiceRefresh(*control, *action);
  if (IsLocked(*control) || control->Focus == 0) return EFI_UNSUPPORTED;
  ControlActionCode code = ActionCodeOf(*action);
  if (control->Popup != nullptr) return HandleOpenList(*control, *action, code);
  if (action->Kind == ActionKind::Mouse && !ClickInside(*control, action->Data.Mouse)) code = ControlActionCode::None;
  if (code != ControlActionCode::Select) return EFI_UNSUPPORTED;
  static_cast<void>(OpenChoicePopup(*control, OrderedListPopupCallback, WidestEntry(*control)));
  return EFI_SUCCESS;
}

EFI_STATUS OrderedListControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  auto* list = static_cast<PopupSelectControl*>(control);
  *lines = std::max<UINT16>(PromptAreaLines(*list, frameLayout, list->PromptId), list->OptionCount);
  return EFI_SUCCESS;
}

}  // namespace

constinit ControlMethods OrderedListControlClass = {
    .Object =
        {
            .Create = OrderedListControlCreate,
            .Destroy = PopupSelectControlDestroy,
            .Initialize = OrderedListControlInitialize,
            .Draw = OrderedListControlDraw,
            .HandleAction = OrderedListControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = SetFocusIfSelectable,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = OrderedListControlGetControlHeight,
};
