// A driver's ConfigAccess callbacks for its controls, and the old value
// that undoes what a callback refused.
#pragma once

#include "engine/ifr_records.h"
#include "platform/uefi/hii_config.h"

inline constexpr UINTN kBrowserActionChanged = 1;

// Stores an edited value; an interactive control's callback runs.
EFI_STATUS CommitControlValue(const ControlRecord& control);
// Keeps the control's value for the undo after a callback; NULL clears it.
void SaveControlOldValue(const ControlRecord* control);
EFI_STATUS InvokeControlCallback(const ControlRecord& control, EFI_QUESTION_ID questionId, const void* value,
                                 UINTN browserAction);
