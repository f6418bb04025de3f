// The question controls of the text-mode browser: one family over
// BaseControl, made by the frames' control map from a page's records. What
// the members share is here: the colour scheme, the focus rule, the
// refresh countdown, strings and prompts, and the way a change reaches the
// frame's callback and the owning driver.
#pragma once

#include <initializer_list>

#include "engine/control_conditions.h"
#include "textui/browser/frames.h"
#include "textui/control_actions.h"

// Control types of the browser's own records, beside those of the parser.
inline constexpr ControlType kLabelControlType = static_cast<ControlType>(2);
inline constexpr ControlType kTabRowControlType = static_cast<ControlType>(14);

// The family's part after the BaseControl fields.
struct BrowserControl : BaseControl {
  UINT8 EditActive;  // a popup, an edit box or a digit entry of the control is open
  FrameType Frame;   // the frame the control sits in
};

// The fifteen colour outputs of the controls, numbered from 1 as the colour
// hook's arguments are. A frame gives the backgrounds its own while it
// fills itself.
inline constexpr UINTN kColorSchemeSize = 15;
extern constinit UINT8 ControlColorScheme[kColorSchemeSize];
inline constexpr UINT8 kGreyedForeground = 0x08;

// One colour a class takes: the output number and the byte it lands in.
struct ColorTake {
  UINT8 output;
  UINT8* target;
};
// Fills each target from the scheme, then lets the board's colour hook
// change them.
void TakeControlColors(std::initializer_list<ColorTake> takes);

// Refresh of a control's value: a countdown of 100 ms ticks loaded from the
// record's refresh period (fifths of a second); 0 means none.
struct RefreshCountdown {
  UINT16 Remaining;
};
UINT16 RefreshTicksOf(const ControlRecord& record);
void LoadRefreshCountdown(RefreshCountdown& countdown, const ControlRecord& record);
// Counts the action's ticks off; true when the countdown ran out (it is
// then loaded again).
bool RefreshCountdownExpired(RefreshCountdown& countdown, const ControlRecord& record, const ActionObject& action);

ConditionResult ConditionOf(const BaseControl& control);
bool IsLocked(const BaseControl& control);
bool IsInteractive(const BaseControl& control);

// The control action of a key or a click (0 for anything else).
ControlActionCode ActionCodeOf(const ActionObject& action);
bool ClickInside(const BaseControl& control, const ClickRecord& click);
// A key mapping to Enter, or a click mapping to Enter in the control.
bool IsEnterOnControl(const BaseControl& control, const ActionObject& action);

// A pool copy of a string of the control's package list, or NULL.
CHAR16* ControlString(const BaseControl& control, EFI_STRING_ID id);
// The lines of a text wrapped to `width` cells; 1 for a missing text.
UINT16 WrappedLineCount(const CHAR16* text, UINTN width);
// The lines of a string of the control wrapped to `width`, at least 1.
UINT16 StringLineCount(const BaseControl& control, EFI_STRING_ID id, UINTN width);

// One line of text cut to `cells`; with `dots`, a cut text ends in "...".
void DrawCutText(UINT32 column, UINT32 row, const CHAR16* text, UINTN cells, UINT8 attribute, bool dots);
// A prompt in the area from the control's left column to the value column:
// one cut line, or wrapped when the control is two or more rows high.
void DrawPromptArea(const BaseControl& control, const CHAR16* prompt, UINT8 attribute);

// The shared slot bodies of the family.
EFI_STATUS SetFocusIfSelectable(BaseControl* control, bool focus);
EFI_STATUS GetPromptHeight(BaseControl* control, const void* frameLayout, UINT16* lines);
EFI_STATUS DestroyPlainControl(BaseObject* object, bool free);

// The frame's template of the control's callback, or NULL without one.
ControlCallbackData* CallbackTemplateOf(BaseControl& control);
// Fills the store template and calls the callback; false without callback.
bool RunStoreCallback(BaseControl& control, UINT32 offset, UINT32 width, const void* value);
// Runs the owning driver's callback for a changed interactive control and
// finds the control again on the rebuilt page: NULL when it is gone.
BaseControl* NotifyDriverAndFindAgain(BaseControl& control, EFI_STATUS* status);

// The columns of the prompt area of a frame layout (from the control's left
// edge to the value column), and the lines a string of the control takes
// there: at least 1.
UINT32 PromptAreaWidth(const void* frameLayout);
UINT16 PromptAreaLines(const BaseControl& control, const void* frameLayout, EFI_STRING_ID id);
// The columns right of the value column, less `margin`; at least 1.
UINT32 ValueAreaWidth(const void* frameLayout, UINT32 margin);

// The value column of the layout, as the controls keep it.
UINT8 ValueColumnOf();
// Width of a frame layout handed to GetControlHeight, or the main frame's.
UINT32 LayoutWidth(const void* frameLayout);
UINT32 LayoutLeft(const void* frameLayout);

// The classes of the control map.
extern constinit ControlMethods SubmenuControlClass;
extern constinit ControlMethods LabelControlClass;
extern constinit ControlMethods ResetButtonControlClass;
extern constinit ControlMethods ActionControlClass;
extern constinit ControlMethods TextControlClass;
extern constinit ControlMethods TabBarControlClass;
extern constinit ControlMethods InlineEditControlClass;
extern constinit ControlMethods NumericControlClass;
extern constinit ControlMethods DateControlClass;
extern constinit ControlMethods TimeControlClass;
extern constinit ControlMethods PopupSelectControlClass;
extern constinit ControlMethods OrderedListControlClass;
extern constinit ControlMethods StringControlClass;
extern constinit ControlMethods PasswordControlClass;

// One row of the control map: the class of a control type and the frame
// callback it gets, with the template of its data.
struct ControlMapEntry {
  ControlType Type;
  const ControlMethods* Class;
  ControlCallback Callback;  // NULL: SetCallback is not called
  ControlCallbackData* Template;
};
const ControlMapEntry* FindControlMapEntry(ControlType type);

// The control as a member of the family; NULL for the subtitles of the text
// frames, which are popup classes without the family's fields.
inline const BrowserControl* AsBrowserControl(const BaseControl* control) {
  if (control == nullptr || control->Methods == &SubtitleControlClass.Control.Object) return nullptr;
  return static_cast<const BrowserControl*>(control);
}
inline bool IsEditActive(const BaseControl* control) {
  const BrowserControl* member = AsBrowserControl(control);
  return member != nullptr && member->EditActive != 0;
}
