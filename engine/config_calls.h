// Two direct calls into a driver's configuration interfaces that the
// special controls make: the CHANGED callback of a question, and the
// configuration that a REF names in its FormId field.
#pragma once

#include "engine/ifr_records.h"

// Tells the driver that owns the package list that a question changed,
// then finishes the run-time page update. The callback's own answer is not
// used; failures to find the driver or its ConfigAccess are returned.
EFI_STATUS CallConfigAccessChanged(EFI_HII_HANDLE handle, EFI_QUESTION_ID questionId, UINT64 value);
// Routes the configuration string that a 15-byte REF names by string id.
EFI_STATUS RouteConfigForRef(const ControlRecord* control);
