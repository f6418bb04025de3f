// The DATE and TIME questions of the text-mode browser: a bracketed value
// of three fields, one of them selected while the control has the focus.
// Tab moves between the fields, plus and minus step the selected one with
// wrap-around, and typed digits enter a new value. Every change is stored
// at once through the engine's date and time values. The typing state is
// the family's edit-active byte.
#pragma once

#include "textui/browser/browser_controls.h"

struct DateTimeControl : BrowserControl {
  UINT8 FocusedPromptForeground;
  UINT8 PromptForeground;
  UINT8 ValueColumn;
  UINT8 CurrentField;  // time: hour, minute, second; date: month, day, year
  UINT8 SelectedForeground;
  UINT8 SelectedBackground;
  UINT8 ValueForeground;
  RefreshCountdown Refresh;
};

struct TimeControl : DateTimeControl {
  EFI_TIME* Time;  // owned; the value last read
};

struct DateControl : DateTimeControl {};

inline constexpr UINT8 kDateTimeFields = 3;

// What differs between the two editors: the fields of EFI_TIME they show,
// how many digits each takes, the digit buffer typed into, and the steps.
struct DateTimeFields {
  ControlType Type;
  UINT8 Digits[kDateTimeFields];
  CHAR16* Buffer;  // one buffer serves every control of the kind
  UINTN BufferChars;
  UINT16 (*Get)(const EFI_TIME& time, UINT8 field);
  void (*Set)(EFI_TIME& time, UINT8 field, UINT16 value);
  // Steps the current field, stores the result and leaves it in the buffer.
  void (*Step)(DateTimeControl& control, bool up);
};
extern const DateTimeFields kTimeFields;
extern const DateTimeFields kDateFields;

// The field editor of both controls. `onRow` takes a click mapping to
// Enter anywhere on the control's top row, not only inside it.
EFI_STATUS EditDateTimeField(DateTimeControl& control, const ActionObject& action, const DateTimeFields& fields,
                             bool onRow);
// The shared slot bodies.
EFI_STATUS DateTimeControlInitialize(DateTimeControl& control, const ControlRecord* record);
EFI_STATUS DateTimeControlSetFocus(BaseControl* control, bool focus);
EFI_STATUS GetDateTimeHeight(BaseControl* control, const void* frameLayout, UINT16* lines);
EFI_STATUS DateTimeRefresh(DateTimeControl& control, const ActionObject& action);
// The method table of either control: the slots that differ, the rest
// shared.
constexpr ControlMethods DateTimeClass(EFI_STATUS (*create)(BaseObject**), EFI_STATUS (*destroy)(BaseObject*, bool),
                                       EFI_STATUS (*initialize)(BaseObject*, const ControlRecord*),
                                       EFI_STATUS (*draw)(BaseObject*),
                                       EFI_STATUS (*handle)(BaseObject*, ActionObject*)) {
  return {
      .Object =
          {
              .Create = create,
              .Destroy = destroy,
              .Initialize = initialize,
              .Draw = draw,
              .HandleAction = handle,
              .SetCallback = ReturnUnsupportedStub,
          },
      .SetFocus = DateTimeControlSetFocus,
      .SetPosition = ForwardSetPositionToControl,
      .SetDimensions = ForwardSetDimensionsToControl,
      .SetAttributes = ForwardSetAttributesToControl,
      .GetControlHeight = GetDateTimeHeight,
  };
}
// The action slot of both controls: the refresh tick, or a key or pointer
// action of a focused control for the field editor.
EFI_STATUS HandleDateTimeAction(DateTimeControl& control, const ActionObject& action, const DateTimeFields& fields,
                                bool onRow);
// The prompt in the prompt area; the attribute of the value's text and of
// a field, and whether it is greyed out.
struct DateTimeColors {
  UINT8 Value;
  UINT8 Selected;
};
DateTimeColors DrawDateTimePrompt(const DateTimeControl& control, ConditionResult condition);
// A field's text: the typed digits for the current field while typing,
// else its value.
void DrawDateTimeField(const DateTimeControl& control, const DateTimeFields& fields, const EFI_TIME& time, UINT8 field,
                       UINT32 column, const DateTimeColors& colors);

// The action slots that a setup run installs while it presents the forms:
// the same editors, taking a click on the control's top row.
EFI_STATUS TimeControlHandleActionWithRefresh(BaseObject* object, ActionObject* action);
EFI_STATUS DateControlHandleActionWithRefresh(BaseObject* object, ActionObject* action);
