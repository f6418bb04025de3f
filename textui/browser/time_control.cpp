// A TIME question: "[hh:mm:ss]" right of the prompt. Plus and minus wrap
// each field around its range and store at once.
#include "engine/control_values.h"
#include "engine/memory.h"
#include "engine/text_codes.h"
#include "textui/browser/date_time_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

enum TimeField : UINT8 { kHour = 0, kMinute = 1, kSecond = 2 };
constexpr UINT8 kLastHour = 23;
constexpr UINT8 kLastMinute = 59;
constexpr UINTN kTimeDigitChars = 6;
constexpr UINT32 kFieldColumns[kDateTimeFields] = {1, 4, 7};  // inside "[  :  :  ]"

// The digits typed into the current field of whichever time control types.
constinit CHAR16 TimeDigitBuffer[kTimeDigitChars] = {};

UINT16 GetTimeField(const EFI_TIME& time, UINT8 field) {
  return field == kHour ? time.Hour : field == kMinute ? time.Minute : time.Second;
}

void SetTimeField(EFI_TIME& time, UINT8 field, UINT16 value) {
  const auto byte = static_cast<UINT8>(value);
  if (field == kHour) time.Hour = byte;
  if (field == kMinute) time.Minute = byte;
  if (field == kSecond) time.Second = byte;
}

UINT8 Wrapped(UINT8 value, UINT8 last, bool up) {
  if (up) return value >= last ? 0 : static_cast<UINT8>(value + 1);
  if (value == 0 || value > last) return last;
  return static_cast<UINT8>(value - 1);
}

void StepTimeField(DateTimeControl& control, bool up) {
  EFI_TIME time{};
  IgnoreStatus(GetDateTimeValue(control.Record, &time));
  const UINT8 field = control.CurrentField;
  const UINT8 last = field == kHour ? kLastHour : kLastMinute;
  SetTimeField(time, field, Wrapped(static_cast<UINT8>(GetTimeField(time, field)), last, up));
  static_cast<void>(FormatTwoDigits(GetTimeField(time, field), TimeDigitBuffer));
  IgnoreStatus(SetDateTimeValue(control.Record, time));
}

EFI_STATUS TimeControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(TimeControl), BaseControlClass.Object, &TimeControlClass.Object);
}

EFI_STATUS DestroyControlWithBuffer(BaseObject* object, bool free) {
  if (object == nullptr) return EFI_SUCCESS;
  IgnoreStatus(FreePoolAndClear(&static_cast<TimeControl*>(object)->Time));
  return BaseControlClass.Object.Destroy(object, free);
}

EFI_STATUS TimeControlInitialize(BaseObject* object, const ControlRecord* record) {
  auto* control = static_cast<TimeControl*>(object);
  if (const EFI_STATUS status = DateTimeControlInitialize(*control, record); EFI_ERROR(status)) return status;
  control->Time = static_cast<EFI_TIME*>(EngineAllocateZeroPool(sizeof(EFI_TIME)));
  return control->Time == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

EFI_STATUS TimeControlDraw(BaseObject* object) {
  auto* control = static_cast<TimeControl*>(object);
  if (control->EditActive == 0) IgnoreStatus(GetDateTimeValue(control->Record, control->Time));
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  const DateTimeColors colors = DrawDateTimePrompt(*control, condition);
  const UINT32 column = control->Left + control->ValueColumn;
  DrawStringAt(column, control->Top, u"[  :  :  ]", colors.Value);
  for (UINT8 field = 0; field < kDateTimeFields; ++field) {
    DrawDateTimeField(*control, kTimeFields, *control->Time, field, column + kFieldColumns[field], colors);
  }
  MarkRowsDirty(control->Top, control->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS HandleTimeAction(BaseObject* object, ActionObject* action, bool onRow) {
  return HandleDateTimeAction(*static_cast<TimeControl*>(object), *action, kTimeFields, onRow);
}

EFI_STATUS TimeControlHandleAction(BaseObject* object, ActionObject* action) {
  return HandleTimeAction(object, action, false);
}

}  // namespace

const DateTimeFields kTimeFields = {
    .Type = ControlType::Time,
    .Digits = {2, 2, 2},
    .Buffer = TimeDigitBuffer,
    .BufferChars = kTimeDigitChars,
    .Get = GetTimeField,
    .Set = SetTimeField,
    .Step = StepTimeField,
};

EFI_STATUS TimeControlHandleActionWithRefresh(BaseObject* object, ActionObject* action) {
  return HandleTimeAction(object, action, true);
}

constinit ControlMethods TimeControlClass = DateTimeClass(
    TimeControlCreate, DestroyControlWithBuffer, TimeControlInitialize, TimeControlDraw, TimeControlHandleAction);
