// A NUMERIC question: its value in the field right of the prompt, typed
// digits, plus and minus by its step, and a range check before anything
// is stored.
#include "engine/control_callbacks.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/variables.h"
#include "textui/browser/browser_strings.h"
#include "textui/browser/numeric_controls.h"

namespace {

constexpr UINT16 kNarrowLength = 4;
constexpr UINT16 kCharactersPerByte = 3;

bool IsTyping(const NumericControl& control) { return control.EditActive != 0; }

UINT64 ReadStoredNumber(const NumericControl& control, bool defaults) {
  UINT64 raw = 0;
  const UINT8* opcode = OpcodeOf(control.Record);
  IgnoreStatus(
      GetVariableBytes(control.Record.VariableIndex, GetQuestionVarOffset(opcode), control.ValueWidth, &raw, defaults));
  return NumericFromStorage(raw, control.ValueWidth, control.Base);
}

// The stored value; one outside the range shows the default, and what is
// still outside is held at the nearer bound.
void LoadValue(NumericControl& control) {
  UINT64 value = ReadStoredNumber(control, false);
  if (NumericOutOfRange(control, value) && control.ValueWidth != 0) value = ReadStoredNumber(control, true);
  control.Value = ClampNumeric(control, value);
  FormatNumericValue(control, control.Value);
}

ActionObject KeyAction(const ActionObject& from, UINT16 scan, CHAR16 character) {
  ActionObject key = from;
  key.Kind = ActionKind::Key;
  key.Data = {};
  key.Data.Key.KeyData.Key = {scan, character};
  return key;
}

// Hands the control its own Enter, which commits a typed number. A
// driver's callback may rebuild the page under it: the control found
// again, or NULL when it is gone.
NumericControl* CommitThroughSlot(NumericControl& control, const ActionObject& action) {
  const ControlRecord record = control.Record;
  ActionObject enter = KeyAction(action, SCAN_NULL, CHAR_CARRIAGE_RETURN);
  IgnoreStatus(control.Methods->HandleAction(&control, &enter));
  if (!IsInteractive(control)) return &control;
  return static_cast<NumericControl*>(
      FindControlInCurrentPage(record.HiiHandle, ControlType::Numeric, record.QuestionId));
}

// A signed entry of two minus signs, as "-5-" or "--5", is no number.
bool IsMalformedSigned(const NumericControl& control) {
  if (control.Base != NumericBase::Signed || control.Text[0] != u'-') return false;
  for (const CHAR16* c = control.Text + 1; *c != 0; ++c) {
    if (*c == u'-') return true;
  }
  return false;
}

EFI_STATUS RefuseEntry(NumericControl& control, const ActionObject& action) {
  static_cast<void>(ShowEngineMessageBox(kErrorString, kInvalidInputRangeString, kMessageBoxOk));
  return HandleInlineEditKey(control, KeyAction(action, SCAN_ESC, CHAR_NULL));
}

EFI_STATUS CommitNumber(NumericControl& control, const ActionObject& action) {
  if (control.Text[0] == 0 || IsMalformedSigned(control)) FormatNumericValue(control, control.Minimum);
  const std::optional<UINT64> number = ParseNumericText(control.Text, control.Base);
  if (!number || NumericOutOfRange(control, *number)) return RefuseEntry(control, action);
  const ControlRecord record = control.Record;
  const UINT8* opcode = OpcodeOf(record);
  SaveControlOldValue(&record);
  const UINT64 stored = *number;
  static_cast<void>(RunStoreCallback(control, GetQuestionVarOffset(opcode), control.ValueWidth, &stored));
  NumericControl* found = &control;
  if (IsInteractive(control)) found = static_cast<NumericControl*>(NotifyDriverAndFindAgain(control, nullptr));
  if (found == nullptr) return EFI_SUCCESS;
  found->Value = stored;
  found->EditActive = 0;
  return EFI_SUCCESS;
}

EFI_STATUS StepValue(NumericControl& control, const ActionObject& action, bool plus) {
  if (IsTyping(control)) {
    // A signed entry takes the sign as a character.
    return control.Base == NumericBase::Signed ? HandleInlineEditKey(control, action) : EFI_UNSUPPORTED;
  }
  if (control.Step == 0) return EFI_UNSUPPORTED;
  UINT64 value = ParseNumericText(control.Text, control.Base).value_or(control.Value);
  bool changed = false;
  if (value != (plus ? control.Maximum : control.Minimum)) changed = StepNumericValue(control, value, plus);
  FormatNumericValue(control, value);
  NumericControl* current = &control;
  if (changed && NumericInRange(control, value)) current = CommitThroughSlot(control, action);
  if (current == nullptr) return EFI_SUCCESS;
  return current->Methods->Draw(current);
}

bool AcceptsCharacter(const NumericControl& control, CHAR16 c) {
  if (c >= u'0' && c <= u'9') return true;
  if (control.Base != NumericBase::Hexadecimal) return false;
  return (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

EFI_STATUS ActionCodeOfClick(const NumericControl& control, const ActionObject& action, ControlActionCode* code) {
  *code = ActionCodeOf(action);
  if (action.Kind != ActionKind::Mouse) return EFI_SUCCESS;
  if (!ClickInside(control, action.Data.Mouse)) {
    *code = ControlActionCode::None;
    return EFI_SUCCESS;
  }
  if (*code != ControlActionCode::Select && IsTyping(control)) return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}

EFI_STATUS HandleNumericKey(NumericControl& control, const ActionObject& action) {
  if (IsLocked(control)) return EFI_UNSUPPORTED;
  ControlActionCode code = ControlActionCode::None;
  if (const EFI_STATUS status = ActionCodeOfClick(control, action, &code); EFI_ERROR(status)) return status;
  switch (code) {
    case ControlActionCode::Left:
    case ControlActionCode::Right:
      // The typed number is kept; the frame then moves the focus.
      if (IsTyping(control)) static_cast<void>(CommitThroughSlot(control, action));
      return EFI_UNSUPPORTED;
    case ControlActionCode::Up:
    case ControlActionCode::Down:
    case ControlActionCode::Abort:
      // While typing, these put back the stored value; the first Up or Down
      // only cancels the typing.
      return HandleInlineEditKey(control, action);
    case ControlActionCode::Select:
      return CommitNumber(control, action);
    case ControlActionCode::Plus:
    case ControlActionCode::Minus:
      return StepValue(control, action, code == ControlActionCode::Plus);
    case ControlActionCode::Backspace:
      return HandleInlineEditKey(control, action);
    case ControlActionCode::Letter:
    case ControlActionCode::Digit:
      if (!AcceptsCharacter(control, action.Data.Key.KeyData.Key.UnicodeChar)) return EFI_UNSUPPORTED;
      return HandleInlineEditKey(control, action);
    default:
      break;
  }
  NumericControl* current = &control;
  if (IsTyping(control)) current = CommitThroughSlot(control, action);
  if (current == nullptr || action.Kind != ActionKind::Key || action.Data.Key.KeyData.Key.ScanCode == SCAN_NULL) {
    return EFI_UNSUPPORTED;
  }
  return HandleInlineEditKey(*current, action);
}

EFI_STATUS NumericControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(NumericControl), InlineEditControlClass.Object,
                             &NumericControlClass.Object);
}

EFI_STATUS NumericControlInitialize(BaseObject* object, const ControlRecord* record) {
  auto* control = static_cast<NumericControl*>(object);
  if (record == nullptr) return EFI_UNSUPPORTED;
  const UINT8* opcode = OpcodeOf(*record);
  const UINT16 width = GetQuestionWidth(opcode);
  control->MaximumLength = width < 2 ? kNarrowLength : static_cast<UINT16>(width * kCharactersPerByte);
  if (const EFI_STATUS status = InlineEditControlInitialize(object, record); EFI_ERROR(status)) return status;
  control->MaskCharacter = 0;
  control->Base = NumericBaseOf(opcode);
  control->ValueWidth = width;
  control->Record.StorageWidth = width;
  control->Minimum = NumericFromStorage(GetQuestionMinimum(opcode), width, control->Base);
  control->Maximum = NumericFromStorage(GetQuestionMaximum(opcode), width, control->Base);
  control->Step = GetQuestionStep(opcode);
  LoadRefreshCountdown(control->Refresh, control->Record);
  LoadValue(*control);
  return EFI_SUCCESS;
}

EFI_STATUS NumericControlDraw(BaseObject* object) {
  auto* control = static_cast<NumericControl*>(object);
  if (!IsTyping(*control)) {
    const ConditionResult condition = ConditionOf(*control);
    if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
    LoadValue(*control);
  }
  return InlineEditControlDraw(object);
}

EFI_STATUS NumericControlHandleAction(BaseObject* object, ActionObject* action) {
  auto* control = static_cast<NumericControl*>(object);
  switch (action->Kind) {
    case ActionKind::Tick:
      return NumericControlHandleRefresh(object, action);
    case ActionKind::Key:
    case ActionKind::Mouse:
      return HandleNumericKey(*control, *action);
    default:
      return EFI_UNSUPPORTED;
  }
}

EFI_STATUS NumericControlGetControlHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  const EFI_STRING_ID prompt = GetPromptStringId(OpcodeOf(control->Record));
  CHAR16* text = ControlString(*control, prompt);
  if (text == nullptr) return EFI_OUT_OF_RESOURCES;
  IgnoreStatus(FreePoolAndClear(&text));
  *lines = PromptAreaLines(*control, frameLayout, prompt);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS NumericControlHandleRefresh(BaseObject* object, ActionObject* action) {
  auto* control = static_cast<NumericControl*>(object);
  if (action->Kind != ActionKind::Tick || IsTyping(*control) || IsPageEditing(CurrentPageObject())) {
    return EFI_UNSUPPORTED;
  }
  if (!RefreshCountdownExpired(control->Refresh, control->Record, *action)) return EFI_UNSUPPORTED;
  return CommitControlValue(control->Record);
}

constinit ControlMethods NumericControlClass = {
    .Object =
        {
            .Create = NumericControlCreate,
            .Destroy = InlineEditControlDestroy,
            .Initialize = NumericControlInitialize,
            .Draw = NumericControlDraw,
            .HandleAction = NumericControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = InlineEditControlSetFocus,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = NumericControlGetControlHeight,
};
