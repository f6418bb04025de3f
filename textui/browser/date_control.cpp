// A DATE question: "[weekday mm/dd/yyyy]" right of the prompt. A step that
// gives a date the store refuses (the 31st of a short month, say) is
// repaired by moving the day, and then the year.
#include "engine/control_values.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/text_codes.h"
#include "textui/browser/browser_strings.h"
#include "textui/browser/date_time_controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

enum DateField : UINT8 { kMonth = 0, kDay = 1, kYear = 2 };
constexpr UINT8 kLastMonth = 12;
constexpr UINT8 kLastDay = 31;
constexpr UINT8 kShortestMonthEnd = 28;  // below it no day is refused
constexpr UINT16 kLastYear = 9999;
constexpr UINTN kDateDigitChars = 8;
constexpr UINT32 kMonthColumn = 2, kDayColumn = 5, kYearColumn = 8;  // after "[" and the weekday
constexpr UINTN kValueTextChars = 64;

// The digits typed into the current field of whichever date control types.
constinit CHAR16 DateDigitBuffer[kDateDigitChars] = {};

UINT16 GetDateField(const EFI_TIME& time, UINT8 field) {
  return field == kMonth ? time.Month : field == kDay ? time.Day : time.Year;
}

void SetDateField(EFI_TIME& time, UINT8 field, UINT16 value) {
  if (field == kMonth) time.Month = static_cast<UINT8>(value);
  if (field == kDay) time.Day = static_cast<UINT8>(value);
  if (field == kYear) time.Year = value;
}

void ShowField(const EFI_TIME& time, UINT8 field) {
  if (field == kYear) {
    FormatString(DateDigitBuffer, kDateDigitChars, u"%04d", time.Year);
  } else {
    static_cast<void>(FormatTwoDigits(GetDateField(time, field), DateDigitBuffer));
  }
}

bool Store(const DateTimeControl& control, const EFI_TIME& time) {
  return !EFI_ERROR(SetDateTimeValue(control.Record, time));
}

void StepUp(EFI_TIME& time, UINT8 field) {
  if (field == kMonth) time.Month = time.Month >= kLastMonth ? 1 : static_cast<UINT8>(time.Month + 1);
  if (field == kDay) time.Day = time.Day >= kLastDay ? 1 : static_cast<UINT8>(time.Day + 1);
  if (field == kYear) time.Year = time.Year >= kLastYear ? 0 : static_cast<UINT16>(time.Year + 1);
}

void StepDown(EFI_TIME& time, UINT8 field) {
  if (field == kMonth) time.Month = time.Month <= 1 ? kLastMonth : static_cast<UINT8>(time.Month - 1);
  if (field == kDay) time.Day = time.Day <= 1 ? kLastDay : static_cast<UINT8>(time.Day - 1);
  if (field == kYear) time.Year = time.Year == 0 ? kLastYear : static_cast<UINT16>(time.Year - 1);
}

// Up: a refused date takes the first of the month, then the year before.
// Down: the day goes back towards the 28th, then the year after is tried.
void StepDateField(DateTimeControl& control, bool up) {
  EFI_TIME time{};
  IgnoreStatus(GetDateTimeValue(control.Record, &time));
  const UINT8 field = control.CurrentField;
  up ? StepUp(time, field) : StepDown(time, field);
  ShowField(time, field);
  if (Store(control, time)) return;
  if (up) {
    time.Day = 1;
    if (field == kDay) ShowField(time, field);
    if (Store(control, time)) return;
    time.Year = static_cast<UINT16>(time.Year - 1);
    if (field == kYear) ShowField(time, field);
    static_cast<void>(Store(control, time));
    return;
  }
  while (time.Day > kShortestMonthEnd) {
    time.Day = static_cast<UINT8>(time.Day - 1);
    if (field == kDay) ShowField(time, field);
    if (Store(control, time)) return;
  }
  time.Year = static_cast<UINT16>(time.Year + 1);
  if (field == kYear) ShowField(time, field);
  static_cast<void>(Store(control, time));
}

EFI_STATUS DateControlCreate(BaseObject** object) {
  return CreateDerivedObject(object, sizeof(DateControl), BaseControlClass.Object, &DateControlClass.Object);
}

EFI_STATUS DateControlInitialize(BaseObject* object, const ControlRecord* record) {
  return DateTimeControlInitialize(*static_cast<DateControl*>(object), record);
}

EFI_STATUS DateControlDraw(BaseObject* object) {
  auto* control = static_cast<DateControl*>(object);
  EFI_TIME time{};
  IgnoreStatus(GetDateTimeValue(control->Record, &time));
  const ConditionResult condition = ConditionOf(*control);
  if (condition != ConditionResult::Shown && condition != ConditionResult::GrayedOut) return EFI_UNSUPPORTED;
  const DateTimeColors colors = DrawDateTimePrompt(*control, condition);
  CHAR16* weekday =
      GetHiiString(EngineHiiHandle, static_cast<EFI_STRING_ID>(kSundayString + ComputeDayOfWeek(time)), nullptr);
  const CHAR16* name = weekday != nullptr ? weekday : u" ";
  CHAR16 text[kValueTextChars] = {};
  FormatString(text, kValueTextChars, u"[%s XX/XX/XXXX]", name);
  const UINT32 column = control->Left + control->ValueColumn;
  // Weekday names differ in length: the value area is blanked first.
  const UINT32 right = control->Left + control->Width;
  if (right > column) FillRectangle(column, control->Top, right - column, 1, colors.Value);
  DrawStringAt(column, control->Top, text, colors.Value);
  const auto cells = static_cast<UINT32>(TextCellWidth(name));
  IgnoreStatus(FreePoolAndClear(&weekday));
  const UINT32 columns[kDateTimeFields] = {kMonthColumn, kDayColumn, kYearColumn};
  for (UINT8 field = 0; field < kDateTimeFields; ++field) {
    DrawDateTimeField(*control, kDateFields, time, field, column + cells + columns[field], colors);
  }
  MarkRowsDirty(control->Top, control->Top);
  return condition == ConditionResult::GrayedOut ? kDrawnGreyedOut : EFI_SUCCESS;
}

EFI_STATUS HandleDateAction(BaseObject* object, ActionObject* action, bool onRow) {
  return HandleDateTimeAction(*static_cast<DateControl*>(object), *action, kDateFields, onRow);
}

EFI_STATUS DateControlHandleAction(BaseObject* object, ActionObject* action) {
  return HandleDateAction(object, action, false);
}

}  // namespace

const DateTimeFields kDateFields = {
    .Type = ControlType::Date,
    .Digits = {2, 2, 4},
    .Buffer = DateDigitBuffer,
    .BufferChars = kDateDigitChars,
    .Get = GetDateField,
    .Set = SetDateField,
    .Step = StepDateField,
};

EFI_STATUS DateControlHandleActionWithRefresh(BaseObject* object, ActionObject* action) {
  return HandleDateAction(object, action, true);
}

constinit ControlMethods DateControlClass = DateTimeClass(DateControlCreate, DestroyPlainControl, DateControlInitialize,
                                                          DateControlDraw, DateControlHandleAction);
