// The field editor of the date and time controls. Typed digits stay in the
// kind's digit buffer until a commit (Tab, Shift-Tab, Enter, plus, minus or
// any unlisted key) stores them; Escape drops them.
#include "engine/control_callbacks.h"
#include "engine/control_values.h"
#include "engine/format.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/text_codes.h"
#include "textui/browser/date_time_controls.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kLastField = kDateTimeFields - 1;
constexpr UINT32 kDecimal = 10;
constexpr UINTN kFourDigits = 4;
constexpr UINTN kFieldTextChars = 10;  // what FormatTwoDigits writes at most

bool IsTyping(const DateTimeControl& control) { return control.EditActive != 0; }

UINTN BufferLength(const DateTimeFields& fields) {
  UINTN length = 0;
  while (length < fields.BufferChars && fields.Buffer[length] != 0) ++length;
  return length;
}

// Stores the typed digits into the current field. A driver's callback may
// rebuild the page: the control found again, or NULL when it is gone.
DateTimeControl* Commit(DateTimeControl& control, const DateTimeFields& fields) {
  if (!IsTyping(control)) return &control;
  EFI_TIME time{};
  IgnoreStatus(GetDateTimeValue(control.Record, &time));
  fields.Set(time, control.CurrentField, static_cast<UINT16>(StringToNumber(fields.Buffer, kDecimal)));
  const ControlRecord record = control.Record;
  SaveControlOldValue(&record);
  IgnoreStatus(SetDateTimeValue(record, time));
  control.EditActive = 0;
  if (!IsInteractive(control) || DateTimeStorageOf(record) != DateTimeStorage::VarStore) return &control;
  return static_cast<DateTimeControl*>(NotifyDriverAndFindAgain(control, nullptr));
}

void MoveField(DateTimeControl& control, bool next) {
  if (next) {
    control.CurrentField = control.CurrentField == kLastField ? 0 : control.CurrentField + 1;
  } else {
    control.CurrentField = control.CurrentField == 0 ? kLastField : control.CurrentField - 1;
  }
}

// The field's value as typing starts; then each digit shifts the buffer
// left once it is full, so the last digits typed stand in it.
void TypeDigit(DateTimeControl& control, const DateTimeFields& fields, CHAR16 digit) {
  const UINT8 digits = fields.Digits[control.CurrentField];
  if (!IsTyping(control)) {
    EFI_TIME time{};
    IgnoreStatus(GetDateTimeValue(control.Record, &time));
    __builtin_memset(fields.Buffer, 0, fields.BufferChars * sizeof(CHAR16));
    const UINT16 value = fields.Get(time, control.CurrentField);
    FormatString(fields.Buffer, fields.BufferChars, digits == kFourDigits ? u"%04d" : u"%d", value);
    control.EditActive = 1;
  }
  UINTN length = BufferLength(fields);
  if (length >= digits) {
    for (UINTN i = 0; i + 1 < digits; ++i) fields.Buffer[i] = fields.Buffer[length - digits + 1 + i];
    length = digits - 1U;
  }
  fields.Buffer[length] = digit;
  fields.Buffer[length + 1] = 0;
}

ControlActionCode EditorCode(const DateTimeControl& control, const ActionObject& action, bool onRow) {
  const ControlActionCode code = ActionCodeOf(action);
  if (action.Kind == ActionKind::Key) return code;
  if (action.Kind != ActionKind::Mouse || code != ControlActionCode::Select) return ControlActionCode::None;
  const ClickRecord& click = action.Data.Mouse;
  const bool onTopRow =
      click.Row == control.Top && click.Column >= control.Left && click.Column < control.Left + control.Width;
  return (onRow ? onTopRow : ClickInside(control, click)) ? code : ControlActionCode::None;
}

EFI_STATUS Edit(DateTimeControl& control, const ActionObject& action, const DateTimeFields& fields, bool onRow) {
  const ControlActionCode code = EditorCode(control, action, onRow);
  DateTimeControl* current = &control;
  switch (code) {
    case ControlActionCode::PreviousField:
    case ControlActionCode::NextField:
    case ControlActionCode::Select:
      current = Commit(control, fields);
      if (current != nullptr) MoveField(*current, code != ControlActionCode::PreviousField);
      return EFI_SUCCESS;
    case ControlActionCode::Plus:
    case ControlActionCode::Minus:
      current = Commit(control, fields);
      if (current == nullptr) return EFI_SUCCESS;
      fields.Step(*current, code == ControlActionCode::Plus);
      current->EditActive = 1;
      return EFI_SUCCESS;
    case ControlActionCode::Abort:
      if (!IsTyping(control)) return EFI_UNSUPPORTED;
      control.EditActive = 0;
      return EFI_SUCCESS;
    case ControlActionCode::Digit:
      TypeDigit(control, fields, action.Data.Key.KeyData.Key.UnicodeChar);
      return control.Methods->Draw(&control);
    default:
      static_cast<void>(Commit(control, fields));
      return EFI_UNSUPPORTED;
  }
}

}  // namespace

EFI_STATUS EditDateTimeField(DateTimeControl& control, const ActionObject& action, const DateTimeFields& fields,
                             bool onRow) {
  if (IsLocked(control)) return EFI_UNSUPPORTED;
  return Edit(control, action, fields, onRow);
}

EFI_STATUS DateTimeControlInitialize(DateTimeControl& control, const ControlRecord* record) {
  if (const EFI_STATUS status = BaseControlInitialize(&control, record); EFI_ERROR(status)) return status;
  control.Record.HelpStringId = GetHelpStringId(OpcodeOf(control.Record));
  control.CurrentField = 0;
  LoadRefreshCountdown(control.Refresh, control.Record);
  control.Focus = 0;
  control.EditActive = 0;
  control.ValueColumn = ValueColumnOf();
  TakeControlColors({{10, &control.FocusedPromptForeground},
                     {11, &control.PromptForeground},
                     {6, &control.SelectedForeground},
                     {5, &control.SelectedBackground},
                     {8, &control.ValueForeground},
                     {4, &control.Foreground},
                     {7, &control.Background}});
  return EFI_SUCCESS;
}

EFI_STATUS DateTimeControlSetFocus(BaseControl* control, bool focus) {
  if (focus && ConditionOf(*control) != ConditionResult::Shown) return EFI_UNSUPPORTED;
  if (focus && control->Focus != 0) return EFI_SUCCESS;
  control->Focus = focus ? 1 : 0;
  static_cast<DateTimeControl*>(control)->CurrentField = 0;
  return EFI_SUCCESS;
}

EFI_STATUS GetDateTimeHeight(BaseControl* control, const void* frameLayout, UINT16* lines) {
  *lines = PromptAreaLines(*control, frameLayout, GetPromptStringId(OpcodeOf(control->Record)));
  return EFI_SUCCESS;
}

EFI_STATUS HandleDateTimeAction(DateTimeControl& control, const ActionObject& action, const DateTimeFields& fields,
                                bool onRow) {
  if (action.Kind == ActionKind::Tick) return DateTimeRefresh(control, action);
  const bool keyOrPointer = action.Kind == ActionKind::Key || action.Kind == ActionKind::Mouse;
  if (!keyOrPointer || control.Focus == 0) return EFI_UNSUPPORTED;
  return EditDateTimeField(control, action, fields, onRow);
}

EFI_STATUS DateTimeRefresh(DateTimeControl& control, const ActionObject& action) {
  if (IsTyping(control) || IsPageEditing(CurrentPageObject())) return EFI_UNSUPPORTED;
  if (!RefreshCountdownExpired(control.Refresh, control.Record, action)) return EFI_UNSUPPORTED;
  return CommitControlValue(control.Record);
}

DateTimeColors DrawDateTimePrompt(const DateTimeControl& control, ConditionResult condition) {
  UINT8 prompt = control.Focus != 0 ? control.FocusedPromptForeground : control.PromptForeground;
  UINT8 value = control.ValueForeground;
  if (condition == ConditionResult::GrayedOut) prompt = value = kGreyedForeground;
  CHAR16* text = ControlString(control, GetPromptStringId(OpcodeOf(control.Record)));
  DrawPromptArea(control, text != nullptr ? text : u" ", static_cast<UINT8>(prompt | control.Background));
  IgnoreStatus(FreePoolAndClear(&text));
  return {static_cast<UINT8>(value | control.Background),
          static_cast<UINT8>(control.SelectedForeground | control.SelectedBackground)};
}

void DrawDateTimeField(const DateTimeControl& control, const DateTimeFields& fields, const EFI_TIME& time, UINT8 field,
                       UINT32 column, const DateTimeColors& colors) {
  const bool current = field == control.CurrentField;
  const UINT8 attribute = current && control.Focus != 0 ? colors.Selected : colors.Value;
  if (current && IsTyping(control)) {
    DrawStringAt(column, control.Top, fields.Buffer, attribute);
    return;
  }
  CHAR16 text[kFieldTextChars] = {};
  const UINT16 value = fields.Get(time, field);
  if (fields.Digits[field] == kFourDigits) {
    FormatString(text, kFieldTextChars, u"%04d", value);
  } else {
    static_cast<void>(FormatTwoDigits(value, text));
  }
  DrawStringAt(column, control.Top, text, attribute);
}
