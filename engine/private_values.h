// Values of questions that have no varstore. Such a question must never
// read or write a real variable (index 0 is the board's "Setup"), so its
// value lives here, one zero-filled block per (package list, question id),
// as long as the forms do.
#pragma once

#include "engine/ifr_records.h"

// Copies `width` bytes of the question's value at `offset` (zeros when the
// value is shorter or was never set).
EFI_STATUS ReadPrivateValue(const ControlRecord& control, UINTN offset, UINTN width, void* out);
// Stores the bytes, growing the question's block as needed.
EFI_STATUS WritePrivateValue(const ControlRecord& control, UINTN offset, UINTN width, const void* bytes);
// Frees every value (the forms are gone).
void ReleasePrivateValues();

// The question's bytes from its variable, or from its private value.
EFI_STATUS ReadControlBytes(const ControlRecord& control, UINTN offset, UINTN width, void* out);
EFI_STATUS WriteControlBytes(const ControlRecord& control, UINTN offset, UINTN width, const void* bytes);
