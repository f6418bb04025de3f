// The requests that a driver's callback may return to the browser: the
// whole-setup ones go to the front end's confirmations, the form-level ones
// submit or discard the page on screen and the pages behind its links.
#include "engine/callback_state.h"
#include "engine/frontend_upcalls.h"
#include "engine/page_values.h"
#include "engine/setup_actions.h"

namespace {

// The driver asked to drop the form's edits: the answer of the callback
// that asked is not stored either.
void DiscardCurrentPage() {
  Callbacks.CallbackDiscardFlag = 1;
  IgnoreStatus(DiscardPageValues(CurrentPageIndex));
}

}  // namespace

EFI_STATUS ApplyBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
  switch (request) {
    case EFI_BROWSER_ACTION_REQUEST_RESET:
      ConfirmResetWithoutSaving();
      break;
    case EFI_BROWSER_ACTION_REQUEST_SUBMIT:
      ConfirmSaveAndExit();
      break;
    case EFI_BROWSER_ACTION_REQUEST_EXIT:
      ConfirmExitWithoutSaving();
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
      IgnoreStatus(SubmitPageValues(CurrentPageIndex));
      IgnoreStatus(LeaveCurrentFormPage());
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
      DiscardCurrentPage();
      IgnoreStatus(LeaveCurrentFormPage());
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
      IgnoreStatus(SubmitPageValues(CurrentPageIndex));
      break;
    case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD:
      DiscardCurrentPage();
      break;
    default:
      break;
  }
  ClearVisitedPages();
  return EFI_SUCCESS;
}
