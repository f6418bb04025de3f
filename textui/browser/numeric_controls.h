// The in-place text field of the text-mode browser and the NUMERIC question
// that is built on it: digits typed while the control has the focus replace
// the shown value, plus and minus step it, and Enter checks the range and
// stores it. The typing state is the family's edit-active byte.
#pragma once

#include <optional>

#include "textui/browser/browser_controls.h"

struct InlineEditControl : BrowserControl {
  CHAR16* Text;   // owned; MaximumLength + 1 characters
  CHAR16* Saved;  // owned; the text before the first change of the typing
  UINT8 ValueColumn;
  UINT16 MaximumLength;
  UINT16 FieldWidth;
  UINT8 FocusedPromptForeground;
  UINT8 PromptForeground;
  UINT8 FocusedValueForeground;
  UINT8 FocusedValueBackground;
  UINT8 TypingForeground;
  CHAR16 MaskCharacter;  // 0, or one shown per cell of a password's text
};

// How a NUMERIC question shows its value.
enum class NumericBase : UINT8 { Unsigned = 10, Hexadecimal = 16, Signed = 32 };

// Values and bounds are kept as 64-bit numbers of the display's kind: sign-
// extended from the question's width for signed display, zero-extended
// otherwise, so that one comparison serves every width.
struct NumericControl : InlineEditControl {
  NumericBase Base;
  UINT16 ValueWidth;  // bytes: 1, 2, 4 or 8
  UINT64 Minimum;
  UINT64 Maximum;
  UINT64 Value;
  UINT64 Step;
  RefreshCountdown Refresh;
};

EFI_STATUS InlineEditControlCreate(BaseObject** object);
EFI_STATUS InlineEditControlDestroy(BaseObject* object, bool free);
EFI_STATUS InlineEditControlInitialize(BaseObject* object, const ControlRecord* record);
EFI_STATUS InlineEditControlDraw(BaseObject* object);
// The field's own keys: the arrows, Enter, backspace, Escape and, for a
// NUMERIC question, the typed characters.
EFI_STATUS HandleInlineEditKey(InlineEditControl& control, const ActionObject& action);
// Clearing the focus also ends the typing; the text stays as typed.
EFI_STATUS InlineEditControlSetFocus(BaseControl* control, bool focus);
// The refresh ticks of a NUMERIC question and nothing else: a setup run
// that presents the forms itself puts this in the class's action slot.
EFI_STATUS NumericControlHandleRefresh(BaseObject* object, ActionObject* action);

// The display base of a NUMERIC opcode's flags.
NumericBase NumericBaseOf(const UINT8* opcode);
// The stored bytes of a width as a value of the display's kind.
UINT64 NumericFromStorage(UINT64 raw, UINT16 width, NumericBase base);
bool NumericOutOfRange(const NumericControl& control, UINT64 value);
bool NumericInRange(const NumericControl& control, UINT64 value);
// Minimum or maximum when the value lies beyond one of them.
UINT64 ClampNumeric(const NumericControl& control, UINT64 value);
// One step up or down; false, and no change, when the step would pass the
// bound (or overflow the number): there is no wrap and no clamp.
bool StepNumericValue(const NumericControl& control, UINT64& value, bool plus);
// The value as the field shows it, into the control's text buffer.
void FormatNumericValue(NumericControl& control, UINT64 value);
// The typed text as a value of the display's kind; nothing for a number
// too large for 64 bits.
std::optional<UINT64> ParseNumericText(const CHAR16* text, NumericBase base);
