// What the engine asks of the graphical front end (frontend/): the form
// page on screen, leaving it, and the exit confirmations that a driver's
// callback may ask for. The front end defines these; the engine only calls
// them.
#pragma once

#include "platform/uefi/base.h"

// The page index of the form page on screen.
extern constinit UINT32 CurrentPageIndex;

// Leaves the page on screen after a form-level submit or discard: opens its
// parent, or asks whether to exit without saving at the top.
EFI_STATUS LeaveCurrentFormPage();

// Each asks for confirmation and, when given, runs its exit action.
void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmResetWithoutSaving();
