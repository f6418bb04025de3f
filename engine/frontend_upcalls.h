// What the engine asks of the graphical front end (frontend/): the form
// page on screen, leaving it, and the exit confirmations that a driver's
// callback may ask for. The front end defines these; the engine only calls
// them.
#pragma once

#include "platform/uefi/hii.h"

// The page index of the form page on screen.
extern constinit UINT32 CurrentPageIndex;

// Leaves the page on screen after a form-level submit or discard: opens its
// parent, or asks whether to exit without saving at the top.
EFI_STATUS LeaveCurrentFormPage();

// Each asks for confirmation and, when given, runs its exit action.
void ConfirmSaveAndExit();
void ConfirmExitWithoutSaving();
void ConfirmResetWithoutSaving();

// Builds the front end's items for the pages [first, end) of the live page
// table, once a package list added at run time has become pages.
void BuildFormPageItems(UINT32 first, UINT32 end);
// Opens a form page and focuses it.
void OpenFormPage(UINT32 pageIndex);

// The form page on screen when its package list was removed; the pages of
// the next package list that brings the same form reopen it.
struct RemovedPageMark {
  UINT64 HiiHandle;
  EFI_FORM_ID FormId;
  UINT8 Marked;
};
extern constinit RemovedPageMark RemovedCurrentPage;

// One whole graphical session, from the first page to the user's leave.
EFI_STATUS RunGraphicalSession();
