// Whether a control is shown, greyed out or hidden, and whether a check
// (inconsistent-if, no-submit-if) holds: the IFR conditions that enclose
// the control, evaluated over the live tables, then the access attribute
// that setup-data controls may carry for users of the first password.
#pragma once

#include "engine/hii_value.h"
#include "engine/ifr_records.h"

enum class ConditionResult : UINT8 {
  Shown = 0,
  Hidden = 1,     // a SUPPRESS_IF or DISABLE_IF that encloses the control holds
  GrayedOut = 3,  // a GRAYOUT_IF holds; the control is still laid out
  Inconsistent = 4,
  NoSubmit = 5,
};

// The walk keeps this many open scopes between the outermost condition and
// the control; deeper ones are treated as not holding.
inline constexpr UINTN kMaximumConditionLevels = 50;

ConditionResult EvaluateControlCondition(const ControlRecord& control);
// 1 when the SUPPRESS_IF that encloses an option of the control holds, else 0.
UINT8 EvaluateOptionSuppressIf(const ControlRecord& control, const UINT8* suppressIf);

// The access level at which the user entered setup (1: the first
// password); the passwords at setup entry set it.
extern constinit UINT8 SystemAccessLevel;

// Shows the message of the first inconsistent-if of the page at
// `pageIndex` that holds; true when one was shown. A position without a
// page has no checks.
bool CheckInconsistentIf(UINT32 pageIndex);
// Shows the message of the first no-submit-if that holds on any page bound
// to a form set; true when one was shown, and the save must not go on.
bool CheckNoSubmitIf();

// Runs a READ, WRITE or VALUE expression of a standard-map page's control;
// the result's type is 9 when the expression gave up (UNDEFINED) or left
// nothing.
EFI_STATUS EvaluateStandardMapExpression(const UINT8* expression, const ControlRecord& control, EFI_HII_VALUE& result);
// Stores a value into the question's storage (this page first, then the
// other pages of its package list); success without a write when no such
// question has storage.
EFI_STATUS SetQuestionValue(EFI_QUESTION_ID id, UINT32 pageIndex, const EFI_HII_VALUE& value);
EFI_STATUS FindVariableIndexOfVarStore(EFI_VARSTORE_ID id, const ControlRecord& control, UINT32* index);
