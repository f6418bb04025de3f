// The in-place text field: the prompt, then a field of blanks with the text
// in it. Typing saves the text first, so that Up, Down and Escape can put
// it back.
#include <algorithm>

#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/variables.h"
#include "textui/browser/numeric_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kPasswordOpcode = 0x08;
constexpr CHAR16 kPasswordMask = u'*';
constexpr UINT16 kNarrowLength = 4;       // a one-byte value
constexpr UINT16 kCharactersPerByte = 3;  // room for the digits of wider ones
constexpr UINT32 kFieldMargin = 2;

UINTN TextBytes(const InlineEditControl& control) { return (control.MaximumLength + 1U) * sizeof(CHAR16); }

bool IsTyping(const InlineEditControl& control) { return control.EditActive != 0; }

void StartTyping(InlineEditControl& control) {
  if (IsTyping(control)) return;
  __builtin_memcpy(control.Saved, control.Text, TextBytes(control));
  control.EditActive = 1;
}

void RestoreSavedText(InlineEditControl& control) {
  __builtin_memcpy(control.Text, control.Saved, TextBytes(control));
  control.EditActive = 0;
}

// The frame sizes a control after it is initialised, and again when the
// layout changes: the field follows.
void UpdateFieldWidth(InlineEditControl& control) {
  const UINT32 used = control.ValueColumn + kFieldMargin;
  const UINT32 room = control.Width > used ? control.Width - used : 0;
  control.FieldWidth = static_cast<UINT16>(std::min<UINT32>(control.MaximumLength, room));
}

EFI_STATUS Redraw(InlineEditControl& control) { return InlineEditControlDraw(&control); }

void DrawField(const InlineEditControl& control, UINT8 attribute) {
  const UINT32 column = control.Left + control.ValueColumn;
  FillRectangle(column, control.Top, control.FieldWidth, 1, attribute);
  if (control.MaskCharacter == 0) {
    DrawCutText(column, control.Top, control.Text, control.FieldWidth, attribute, false);
    return;
  }
  const UINTN cells = std::min<UINTN>(StringLength(control.Text), control.FieldWidth);
  for (UINTN i = 0; i < cells; ++i) {
    const CHAR16 mask[] = {control.MaskCharacter, 0};
    DrawStringAt(column + static_cast<UINT32>(i), control.Top, mask, attribute);
  }
}

EFI_STATUS TypeCharacter(InlineEditControl& control, CHAR16 character) {
  if (TypeOf(control.Record) != ControlType::Numeric) return EFI_UNSUPPORTED;
  if (IsTyping(control) && StringLength(control.Text) >= control.MaximumLength) return EFI_UNSUPPORTED;
  if (!IsTyping(control)) {
    StartTyping(control);
    __builtin_memset(control.Text, 0, TextBytes(control));
  }
  const UINTN length = StringLength(control.Text);
  control.Text[length] = character;
  control.Text[length + 1] = 0;
  return Redraw(control);
}

EFI_STATUS RemoveLastCharacter(InlineEditControl& control) {
  const UINTN length = StringLength(control.Text);
  if (length == 0) return EFI_UNSUPPORTED;
  StartTyping(control);
  control.Text[length - 1] = 0;
  return Redraw(control);
}

EFI_STATUS CancelTyping(InlineEditControl& control) {
  if (!IsTyping(control)) return EFI_UNSUPPORTED;
  RestoreSavedText(control);
  return Redraw(control);
}

EFI_STATUS StoreText(InlineEditControl& control) {
  const UINT8* opcode = OpcodeOf(control.Record);
  static_cast<void>(RunStoreCallback(control, GetQuestionVarOffset(opcode), GetQuestionWidth(opcode), control.Text));
  control.EditActive = 0;
  return Redraw(control);
}

EFI_STATUS InlineEditControlHandleAction(BaseObject* object, ActionObject* action) {
  if (action->Kind != ActionKind::Key) return EFI_UNSUPPORTED;
  return HandleInlineEditKey(*static_cast<InlineEditControl*>(object), *action);
}

}  // namespace

EFI_STATUS InlineEditControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(InlineEditControl), BaseControlClass.Object,
                             &InlineEditControlClass.Object);
}

EFI_STATUS InlineEditControlDestroy(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  auto* control = static_cast<InlineEditControl*>(object);
  IgnoreStatus(FreePoolAndClear(&control->Text));
  IgnoreStatus(FreePoolAndClear(&control->Saved));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS InlineEditControlInitialize(BaseObject* object, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(object, record); EFI_ERROR(status)) return status;
  auto* control = static_cast<InlineEditControl*>(object);
  TakeControlColors({{10, &control->FocusedPromptForeground},
                     {11, &control->PromptForeground},
                     {6, &control->FocusedValueForeground},
                     {12, &control->FocusedValueBackground},
                     {13, &control->TypingForeground}});
  control->ValueColumn = ValueColumnOf();
  const UINT8* opcode = OpcodeOf(control->Record);
  if (control->MaximumLength == 0) {
    const UINT16 width = GetQuestionWidth(opcode);
    control->MaximumLength = width < 2 ? kNarrowLength : static_cast<UINT16>(width * kCharactersPerByte);
  }
  UpdateFieldWidth(*control);
  // Both buffers hold the whole stored value and a terminator, whatever
  // the question's width.
  const UINT16 width = GetQuestionWidth(opcode);
  const UINTN bytes = std::max<UINTN>(TextBytes(*control), width + sizeof(CHAR16));
  control->Text = static_cast<CHAR16*>(EngineAllocateZeroPool(bytes));
  control->Saved = static_cast<CHAR16*>(EngineAllocateZeroPool(bytes));
  if (control->Text == nullptr || control->Saved == nullptr) return EFI_OUT_OF_RESOURCES;
  if (opcode[0] == kPasswordOpcode) control->MaskCharacter = kPasswordMask;
  IgnoreStatus(
      GetVariableBytes(control->Record.VariableIndex, GetQuestionVarOffset(opcode), width, control->Text, false));
  return EFI_SUCCESS;
}

EFI_STATUS InlineEditControlSetFocus(BaseControl* control, bool focus) {
  if (focus && ConditionOf(*control) != ConditionResult::Shown) return EFI_UNSUPPORTED;
  if (focus && control->Focus != 0) return EFI_SUCCESS;
  control->Focus = focus ? 1 : 0;
  // The text stays as typed; the next draw of a number shows its value.
  if (!focus) static_cast<InlineEditControl*>(control)->EditActive = 0;
  return EFI_SUCCESS;
}

EFI_STATUS InlineEditControlDraw(BaseObject* object) {
  auto* control = static_cast<InlineEditControl*>(object);
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  const bool focused = control->Focus != 0;
  UINT8 promptForeground = focused ? control->FocusedPromptForeground : control->PromptForeground;
  UINT8 valueForeground = control->Foreground;
  UINT8 valueBackground = control->Background;
  if (focused) {
    valueBackground = control->FocusedValueBackground;
    valueForeground = IsTyping(*control) ? control->TypingForeground : control->FocusedValueForeground;
  }
  if (condition == ConditionResult::GrayedOut) promptForeground = valueForeground = kGreyedForeground;
  UpdateFieldWidth(*control);
  CHAR16* prompt = ControlString(*control, GetPromptStringId(OpcodeOf(control->Record)));
  DrawPromptArea(*control, prompt != nullptr ? prompt : u" ",
                 static_cast<UINT8>(promptForeground | control->Background));
  IgnoreStatus(FreePoolAndClear(&prompt));
  DrawField(*control, static_cast<UINT8>(valueForeground | valueBackground));
  MarkRowsDirty(control->Top, control->Top);
  FlushScreenBuffer();
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS HandleInlineEditKey(InlineEditControl& control, const ActionObject& action) {
  switch (ActionCodeOf(action)) {
    case ControlActionCode::Left:
    case ControlActionCode::Right:
      return IsTyping(control) ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case ControlActionCode::Up:
    case ControlActionCode::Down:
    case ControlActionCode::Abort:
      return CancelTyping(control);
    case ControlActionCode::Select:
      return StoreText(control);
    case ControlActionCode::Backspace:
      return RemoveLastCharacter(control);
    default:
      break;
  }
  if (action.Kind != ActionKind::Key || action.Data.Key.KeyData.Key.ScanCode != SCAN_NULL) return EFI_UNSUPPORTED;
  return TypeCharacter(control, action.Data.Key.KeyData.Key.UnicodeChar);
}

constinit ControlMethods InlineEditControlClass = {
    .Object =
        {
            .Create = InlineEditControlCreate,
            .Destroy = InlineEditControlDestroy,
            .Initialize = InlineEditControlInitialize,
            .Draw = InlineEditControlDraw,
            .HandleAction = InlineEditControlHandleAction,
            .SetCallback = ForwardSetCallbackToControl,
        },
    .SetFocus = InlineEditControlSetFocus,
    .SetPosition = ForwardSetPositionToControl,
    .SetDimensions = ForwardSetDimensionsToControl,
    .SetAttributes = ForwardSetAttributesToControl,
    .GetControlHeight = ReturnUnsupportedStub,
};
