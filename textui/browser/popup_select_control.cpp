// A ONE_OF or CHECKBOX question: "[option]" right of the prompt, a list of
// the options on Enter, and plus and minus for the next and previous one.
#include <algorithm>

#include "engine/control_callbacks.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "textui/browser/choice_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT32 kValueCells = 4;  // a longer text is cut ...
constexpr UINT32 kValueCut = 7;    // ... to this much less than the room, with "..."
constexpr UINT32 kValueMargin = 2;

// Whether the last one-of list ended with a choice (Enter) or without.
constinit bool ChoiceChosen = false;

bool MovesOrderEntries(const PopupSelectControl& control) {
  const UINT32 index = control.Record.VariableIndex;
  return index == IndexOf(VariableIndex::BootOrder) || index == IndexOf(VariableIndex::LegacyDevOrder) ||
         index == IndexOf(VariableIndex::DriverOrder);
}

void ChoicePopupCallback(BaseObject* context, BaseObject*, void* data) {
  static_cast<PopupSelectControl*>(context)->PopupDone = 1;
  ChoiceChosen = data != nullptr;
}

ControlActionCode ChoiceCode(const PopupSelectControl& control, const ActionObject& action) {
  if (action.Kind == ActionKind::Mouse && !ClickInside(control, action.Data.Mouse)) return ControlActionCode::None;
  return ActionCodeOf(action);
}

EFI_STATUS StepOption(PopupSelectControl& control, bool next) {
  if (MovesOrderEntries(control)) {
    StepOrderListEntry(control, next);
    return EFI_SUCCESS;
  }
  if (control.OptionCount == 0) return EFI_UNSUPPORTED;
  const UINT16 last = static_cast<UINT16>(control.OptionCount - 1);
  if (next) {
    control.Current = control.Current >= last ? 0 : static_cast<UINT16>(control.Current + 1);
  } else {
    control.Current = control.Current == 0 ? last : static_cast<UINT16>(control.Current - 1);
  }
  static_cast<void>(StoreSelectedOption(control));
  return EFI_SUCCESS;
}

EFI_STATUS HandleChoiceKey(PopupSelectControl& control, const ActionObject& action) {
  switch (ChoiceCode(control, action)) {
    case ControlActionCode::Select:
      static_cast<void>(OpenChoicePopup(control, ChoicePopupCallback, 0));
      return EFI_SUCCESS;
    case ControlActionCode::Plus:
      return StepOption(control, true);
    case ControlActionCode::Minus:
      return StepOption(control, false);
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS HandlePopupAction(PopupSelectControl& control, ActionObject& action) {
  ListBoxControl* popup = control.Popup;
  const EFI_STATUS status = popup->Methods->HandleAction(popup, &action);
  if (control.PopupDone == 0) return status;
  if (ChoiceChosen && popup->Selected != control.Current && popup->Selected < control.OptionCount) {
    control.Current = popup->Selected;
    // The driver's answer may rebuild the page, and this control with it.
    if (StoreSelectedOption(control) != &control) {
      ChoiceChosen = false;
      return EFI_SUCCESS;
    }
  }
  ChoiceChosen = false;
  CloseChoicePopup(control);
  return status;
}

EFI_STATUS PopupSelectControlDraw(BaseObject* object) {
  auto* control = static_cast<PopupSelectControl*>(object);
  if (control->Popup != nullptr) {
    IgnoreStatus(control->Popup->Methods->Draw(control->Popup));
    return EFI_SUCCESS;
  }
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  const EFI_STATUS status = LoadOptions(*control);
  if (!EFI_ERROR(status)) SyncSelectedOption(*control);
  const bool focused = control->Focus != 0;
  const bool grey = condition == ConditionResult::GrayedOut;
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
  const UINT32 column = control->Left + control->ValueColumn;
  const UINT32 room = control->Width > control->ValueColumn ? control->Width - control->ValueColumn : 0;
  // The rest of the row is blanked first, for a shorter text than before.
  if (room > 1)
    FillRectangle(column, control->Top, room - 1, 1,
                  static_cast<UINT8>(control->ValueForeground | control->Background));
  if (control->OptionCount != 0 && room > kValueCut) {
    DrawBracketedOption(*control, column, control->Top, control->Options[control->Current].StringId, room - kValueCells,
                        room - kValueCut, value);
  }
  MarkRowsDirty(control->Top, control->Top + control->Height - 1U);
  if (EFI_ERROR(status)) return status;
  return grey ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS PopupSelectControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* control = static_cast<PopupSelectControl*>(object);
  if (action->Kind == ActionKind::Tick) return ChoiceRefresh(*control, *action);
  if (IsLocked(*control) || control->Focus == 0 || ConditionOf(*control) != ConditionResult::Shown) {
    return EFI_UNSUPPORTED;
  }
  if (control->Popup != nullptr) return HandlePopupAction(*control, *action);
  if (action->Kind != ActionKind::Key && action->Kind != ActionKind::Mouse) return EFI_UNSUPPORTED;
  return HandleChoiceKey(*control, *action);
}

EFI_STATUS PopupSelectControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  auto* choice = static_cast<PopupSelectControl*>(control);
  CHAR16* prompt = ControlString(*choice, choice->PromptId);
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  IgnoreStatus(FreePoolAndClear(&prompt));
  FindSelectedOption(*choice);
  UINT16 valueLines = 1;
  if (choice->OptionCount != 0) {
    CHAR16* option = GetHiiString(choice->OptionsHandle, choice->Options[choice->Current].StringId, nullptr);
    // The brackets take two cells.
    valueLines = WrappedLineCount(option, ValueAreaWidth(frameLayout, kValueMargin + kValueMargin));
    IgnoreStatus(FreePoolAndClear(&option));
  }
  *lines = std::max(valueLines, PromptAreaLines(*choice, frameLayout, choice->PromptId));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS PopupSelectControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(PopupSelectControl), BaseControlClass.Object,
                             &PopupSelectControlClass.Object);
}

EFI_STATUS PopupSelectControlDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* control = static_cast<PopupSelectControl*>(object);
  CloseChoicePopup(*control);
  IgnoreStatus(FreePoolAndClear(&control->Options));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS PopupSelectControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* control = static_cast<PopupSelectControl*>(object);
  control->PromptId = GetPromptStringId(OpcodeOf(control->Record));
  if (const EFI_STATUS status = LoadOptions(*control); EFI_ERROR(status)) return status;
  LoadRefreshCountdown(control->Refresh, control->Record);
  control->ValueColumn = ValueColumnOf();
  control->Popup = nullptr;
  control->PopupDone = 0;
  TakeControlColors({{2, &control->Foreground},
                     {1, &control->Background},
                     {10, &control->FocusedPromptForeground},
                     {11, &control->PromptForeground},
                     {6, &control->FocusedValueForeground},
                     {5, &control->FocusedValueBackground},
                     {8, &control->ValueForeground}});
  return EFI_SUCCESS;
}

EFI_STATUS ChoiceRefresh(PopupSelectControl& control, const ActionObject& action) {
  if (control.Popup != nullptr || IsPageEditing(CurrentPageObject())) return EFI_UNSUPPORTED;
  if (!RefreshCountdownExpired(control.Refresh, control.Record, action)) return EFI_UNSUPPORTED;
  return CommitControlValue(control.Record);
}

constinit ControlMethods PopupSelectControlClass = {
    .Object =
        {
            .Create = PopupSelectControlCreate,
            .Destroy = PopupSelectControlDestroy,
            .Initialize = PopupSelectControlInitialize,
            .Draw = PopupSelectControlDraw,
            .HandleAction = PopupSelectControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = SetFocusIfSelectable,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = PopupSelectControlGetControlHeight,
};
