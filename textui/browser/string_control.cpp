// A STRING question: its value right of the prompt, edited in an edit box
// on Enter and checked against MinSize and MaxSize before it is stored.
#include <algorithm>

#include "engine/control_callbacks.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/variables.h"
#include "textui/browser/browser_strings.h"
#include "textui/browser/text_entry_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT32 kValueMargin = 2;

struct StringControl : BrowserControl {
  UINT8 FocusedForeground;
  UINT8 FocusedBackground;
  UINT8 FocusedPromptForeground;
  UINT8 PromptForeground;
  CHAR16* Text;  // owned; the question's characters and a terminator
  UINT8 ValueColumn;
  UINT16 Length;  // characters: MaxSize at first, then the stored text's
  RefreshCountdown Refresh;
};

UINTN CharsOf(const StringControl& control) { return GetQuestionWidth(OpcodeOf(control.Record)) / 2U + 1U; }

void ReadStoredText(StringControl& control) {
  const UINT8* opcode = OpcodeOf(control.Record);
  __builtin_memset(control.Text, 0, CharsOf(control) * sizeof(CHAR16));
  IgnoreStatus(GetVariableBytes(control.Record.VariableIndex, GetQuestionVarOffset(opcode), GetQuestionWidth(opcode),
                                control.Text, false));
}

EFI_STATUS StringControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(StringControl), BaseControlClass.Object, &StringControlClass.Object);
}

EFI_STATUS DestroyControlWithText(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* control = static_cast<StringControl*>(object);
  FreeTextBuffer(control->Text, CharsOf(*control));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS StringControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* control = static_cast<StringControl*>(object);
  TakeControlColors({{6, &control->FocusedForeground},
                     {5, &control->FocusedBackground},
                     {10, &control->FocusedPromptForeground},
                     {11, &control->PromptForeground},
                     {8, &control->Foreground},
                     {7, &control->Background}});
  control->Record.HelpStringId = GetHelpStringId(OpcodeOf(control->Record));
  control->ValueColumn = ValueColumnOf();
  LoadRefreshCountdown(control->Refresh, control->Record);
  if (control->Length == 0) control->Length = static_cast<UINT16>(CharsOf(*control) - 1);
  control->Text = NewTextBuffer(CharsOf(*control));
  return control->Text == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS StringControlDraw(BaseObject* object) {
  auto* control = static_cast<StringControl*>(object);
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  const bool focused = control->Focus != 0;
  UINT8 prompt = focused ? control->FocusedPromptForeground : control->PromptForeground;
  if (condition == ConditionResult::GrayedOut) prompt = kGreyedForeground;
  ReadStoredText(*control);
  const bool empty = control->Text[0] == 0;
  const UINT8 focusColors = static_cast<UINT8>(control->FocusedForeground | control->FocusedBackground);
  const UINT8 plain = static_cast<UINT8>(prompt | control->Background);
  CHAR16* text = ControlString(*control, GetPromptStringId(OpcodeOf(control->Record)));
  if (text != nullptr) DrawPromptArea(*control, text, empty && focused ? focusColors : plain);
  IgnoreStatus(FreePoolAndClear(&text));
  if (!empty) {
    const UINT32 column = control->Left + control->ValueColumn;
    const UINT32 room = control->Width > control->ValueColumn ? control->Width - control->ValueColumn : 1;
    const UINT8 attribute = focused ? focusColors : plain;
    if (control->Height >= 2) {
      DrawWrappedText(column, control->Top, room, control->Height, control->Text, attribute);
    } else {
      DrawCutText(column, control->Top, control->Text, room, attribute, true);
    }
  }
  MarkRowsDirty(control->Top, control->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS RefuseText(StringControl& control, const CHAR16* kept, UINT16 length) {
  __builtin_memcpy(control.Text, kept, CharsOf(control) * sizeof(CHAR16));
  control.Length = length;
  static_cast<void>(ShowEngineMessageBox(kErrorString, kInvalidInputRangeString, kMessageBoxOk));
  return EFI_ABORTED;
}

// Stores the edited text and tells the owning driver; a driver that fails
// the change gets the old text back.
EFI_STATUS StoreText(StringControl& control, const CHAR16* kept, UINT16 keptLength) {
  const ControlRecord record = control.Record;
  const UINT8* opcode = OpcodeOf(record);
  SaveControlOldValue(&record);
  static_cast<void>(RunStoreCallback(control, GetQuestionVarOffset(opcode), GetQuestionWidth(opcode), control.Text));
  if (!IsInteractive(control)) return EFI_SUCCESS;
  EFI_STATUS result = EFI_SUCCESS;
  auto* found = static_cast<StringControl*>(NotifyDriverAndFindAgain(control, &result));
  if (found == nullptr || !EFI_ERROR(result)) return EFI_SUCCESS;
  __builtin_memcpy(found->Text, kept, CharsOf(*found) * sizeof(CHAR16));
  found->Length = keptLength;
  return EFI_ABORTED;
}

EFI_STATUS EditText(StringControl& control) {
  const UINTN chars = CharsOf(control);
  CHAR16* kept = NewTextBuffer(chars);
  if (kept == nullptr) return EFI_OUT_OF_RESOURCES;
  __builtin_memcpy(kept, control.Text, chars * sizeof(CHAR16));
  const UINT16 keptLength = control.Length;
  TextEntry entry = {control.Text, chars};
  EFI_STATUS status = PromptString(control, GetPromptStringId(OpcodeOf(control.Record)), entry);
  if (EFI_ERROR(status)) {
    FreeTextBuffer(kept, chars);
    return EFI_SUCCESS;
  }
  const UINT8* opcode = OpcodeOf(control.Record);
  control.Length = static_cast<UINT16>(StringLength(control.Text));
  const bool outOfRange = control.Length < GetQuestionMinimum(opcode) || control.Length > GetQuestionMaximum(opcode);
  if (control.Length != 0 && outOfRange) {
    status = RefuseText(control, kept, keptLength);
  } else {
    status = StoreText(control, kept, keptLength);
  }
  FreeTextBuffer(kept, chars);
  return status;
}

EFI_STATUS StringControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* control = static_cast<StringControl*>(object);
  if (action->Kind == ActionKind::Tick) {
    if (IsPageEditing(CurrentPageObject()) || !RefreshCountdownExpired(control->Refresh, control->Record, *action)) {
      return EFI_UNSUPPORTED;
    }
    return CommitControlValue(control->Record);
  }
  if (IsLocked(*control) || !IsEnterOnControl(*control, *action)) return EFI_UNSUPPORTED;
  return EditText(*control);
}

EFI_STATUS StringControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  auto* string = static_cast<StringControl*>(control);
  CHAR16* stored = NewTextBuffer(CharsOf(*string));
  if (stored == nullptr) return EFI_OUT_OF_RESOURCES;
  const UINT8* opcode = OpcodeOf(control->Record);
  IgnoreStatus(GetVariableBytes(control->Record.VariableIndex, GetQuestionVarOffset(opcode), GetQuestionWidth(opcode),
                                stored, false));
  const UINT16 valueLines =
      WrappedLineCount(stored[0] != 0 ? stored : nullptr, ValueAreaWidth(frameLayout, kValueMargin));
  FreeTextBuffer(stored, CharsOf(*string));
  *lines = std::max(valueLines, PromptAreaLines(*control, frameLayout, GetPromptStringId(opcode)));
  return EFI_SUCCESS;
}

}  // namespace

constinit ControlMethods StringControlClass = {
    .Object =
        {
            .Create = StringControlCreate,
            .Destroy = DestroyControlWithText,
            .Initialize = StringControlInitialize,
            .Draw = StringControlDraw,
            .HandleAction = StringControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = SetFocusIfSelectable,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = StringControlGetControlHeight,
};
