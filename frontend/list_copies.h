// The control copies of the list pages: one per element of a list that a
// template control stands for, each with its own IFR bytes (opcode and
// condition, with room to grow) so that the element's compare value,
// prompt, storage offset and options can be written into it. The copies
// live until the form pages are released.
#pragma once

#include "engine/ifr_records.h"
#include "platform/owned.h"

// A copy of the control and of its IFR, registered as readable IFR; null
// when the IFR cannot be read or memory ran out.
ControlRecord* CopyListControl(const ControlRecord& control);
// Replaces the copy by a copy of what it now points to: the option
// builders point a control at IFR of their own, which they give up when
// they build the next control of the same kind. The old copy is freed.
ControlRecord* RecopyListControl(ControlRecord* copy);
// Frees one copy; controls that are no copy are left alone.
void FreeListControl(const ControlRecord* control);
bool IsListControlCopy(const ControlRecord* control);
// Frees every copy.
void ReleaseListControls();

// Writes the compare value of the copy's list condition; false when it has
// none.
bool SetListCompareValue(ControlRecord& copy, UINT16 value);
// Sets the prompt string id in the copy's opcode and record.
void SetCopyPrompt(ControlRecord& copy, EFI_STRING_ID prompt);
// The prompt of a repeated one-of: each "%d" of the template's text becomes
// the position; every other character, "%" included, stays as it is.
PoolPtr<CHAR16> FormatListPrompt(const CHAR16* prompt, UINTN position);
