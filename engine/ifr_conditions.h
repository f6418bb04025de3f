// Looks into the condition that encloses a control: the compare values and
// variables of the suppress-if and gray-out-if conditions by which the
// board's forms mark their special controls, and a copy of a control's IFR
// that can take extra options.
#pragma once

#include "engine/ifr_records.h"
#include "platform/bytes.h"

inline constexpr UINT16 kNoCompareValue = 0xFFFF;
inline constexpr UINT16 kNoConditionValue = 0xFFFE;
// The compare value by which a condition marks a list template.
inline constexpr UINT16 kListTemplateValue = 0xFFFF;

// The Value of the first EQ_ID_VAL of the innermost SUPPRESS_IF that starts
// before `position`, within the outermost `condition`; 0xFFFF for anything
// else.
UINT16 GetSuppressIfCompareValue(const UINT8* condition, const UINT8* position);
// The same over bytes that begin at the condition.
UINT16 SuppressIfCompareValueIn(ByteSpan fromCondition, const UINT8* position);

// The variable of the question that the control's condition compares
// (SUPPRESS_IF or GRAYOUT_IF, at most one NOT, then EQ_ID_VAL or
// EQ_ID_VAL_LIST); 0 for any other condition.
UINT32 FindConditionVariable(const ControlRecord& control);
// The comparison of the first condition whose variable has a special row;
// NULL when none has. `specialRow` may be NULL when the row is not wanted.
const UINT8* FindConditionOpcode(const ControlRecord& control, UINT32* variableIndex, const UINT8** specialRow);
// The value that the special control's condition compares; 0xFFFE when it
// has no such condition. `specialRow` may be null.
UINT16 GetConditionCompareValue(const ControlRecord& control, const UINT8** specialRow);

// True when the condition marks the control as a list template.
bool IsListTemplateCondition(const UINT8* condition, ByteSpan within);

// Copies the control's condition bytes and its opcode into a new pool
// block with room for `extraOptions` options and an END behind the opcode,
// and points the control into the copy. The block begins at the control's
// new condition pointer (its opcode pointer when it had no condition) and
// is registered as readable IFR; the caller frees it with FreeIfrCopy.
// NULL when the bytes lie in no package or memory ran out.
UINT8* CloneControlIfr(UINTN extraOptions, ControlRecord& control);
// The room of each extra option in a clone: no option written into it may
// be longer.
inline constexpr UINTN kCloneOptionRoom = 28;
