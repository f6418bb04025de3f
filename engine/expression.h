// The IFR expression evaluator: a stack machine over EFI_HII_VALUE entries
// that answers the conditions (suppress-if, gray-out-if, disable-if,
// no-submit-if, inconsistent-if) and VALUE expressions of a control. Question
// values come from the variable cache; strings that operators make are added
// to the control's package list.
#pragma once

#include <expected>

#include "engine/ifr.h"

// Evaluates the expression at the control's condition pointer. On any
// outcome the stacks are left as they were found.
EFI_STATUS EvaluateExpression(const ControlRecord& control, EFI_HII_VALUE& result, UINTN& consumed);

// Reads up to eight bytes of a question's value from the variable cache;
// the value's type stays as the caller set it.
EFI_STATUS GetQuestionValue(EFI_QUESTION_ID questionId, UINT32 pageIndex, EFI_HII_VALUE& value);

// The sign of left - right, or the difference of the first differing
// characters of two strings; EFI_INVALID_PARAMETER for values that do not
// compare.
std::expected<INTN, EFI_STATUS> CompareHiiValues(const EFI_HII_VALUE& left, const EFI_HII_VALUE& right,
                                                 EFI_HII_HANDLE handle);

EFI_STATUS FindPageOfFormSetGuid(const EFI_GUID& formSet, UINT32& pageIndex);

// The check (no-submit-if or inconsistent-if) being evaluated, or NULL.
extern constinit const UINT8* CurrentCheckOpcode;

// RULE_REF may nest this deep before the evaluation is refused.
inline constexpr UINTN kMaxRuleDepth = 8;
