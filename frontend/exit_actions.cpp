// What the confirmation box's buttons do, and the exit table.
#include "frontend/exit_actions.h"

#include "engine/frontend_upcalls.h"
#include "engine/hooks.h"
#include "engine/setup_actions.h"
#include "engine/variables.h"
#include "frontend/advanced_frame.h"
#include "frontend/change_review.h"
#include "frontend/confirm_box.h"
#include "frontend/dashboard.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/favourites.h"
#include "frontend/front_page.h"
#include "frontend/message_box.h"
#include "frontend/page_display.h"
#include "frontend/update_upcalls.h"
#include "gui/application.h"

namespace {

// A button without a static record counts as a plain return, so it still leads back to the page.
ConfirmAction ActionOf(const ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor == NoDescriptor() || descriptor->Static() == nullptr) {
    return ConfirmAction::kReturn;
  }
  return static_cast<ConfirmAction>(descriptor->Static()->action);
}

void ReturnToPage() { ShowPage(Pages.return_page, Pages.return_focus); }

// Only raises a flag: the caller's remaining statements still run.
void StopSession() { GetApplication().stop = 1; }

void RefreshFramePages() {
  if (Pages.return_page == nullptr) return;
  RefreshItemTexts(Pages.return_page);
  RefreshItem(Pages.return_page);
}

// A save that the checks refuse, or that a store fails, changes nothing of
// the session: the user is told, the edits stay and setup stays open. The
// refusing check has shown its own message.
bool SaveOrTell() {
  const EFI_STATUS status = SaveAllSetupVariables();
  if (!EFI_ERROR(status)) return true;
  // EFI_ABORTED stands for a refusing check, so no second box is opened over its message. The
  // failure box opened for other errors carries kReturn, which leads back to the page.
  if (status != EFI_ABORTED) {
    ShowConfirmBox(ConfirmBoxes::kSaveFailed, ConfirmAction::kReturn);
  } else {
    ReturnToPage();
  }
  return false;
}

// A discard keeps a pending reset only when this session saved before it.
void DiscardChanges() {
  DropDashboardBootOrder();
  // Must be read before it is cleared below. After a save that needed a reset, changes_saved is 1
  // and the request survives a later discard; without a save, the request belonged to the dropped
  // edits and goes with them.
  if (Session.changes_saved == 0) Session.reset_required = 0;
  IgnoreStatus(LoadPreviousValuesAction());
  RefreshFramePages();
  Session.changes_saved = 0;
}

void RevertLanguage() {
  // An unchanged language asks for no full refresh.
  if (SelectedLanguageCode == SavedLanguageCode) return;
  SelectedLanguageCode = SavedLanguageCode;
  Session.full_refresh = 1;
}

void SaveAndLeave(bool reset) {
  // Dashboard edits must be committed before the save, or it would miss them. The layout and
  // favourites follow only after a successful save, since a failed one keeps setup open.
  CommitDashboardEdits();
  if (!SaveOrTell()) return;
  SaveFrontPageLayout();
  SaveFavourites();
  // Set only after the save succeeded. Without `reset`, a request raised by an earlier commit
  // still stands.
  if (reset) Session.reset_required = 1;
  StopSession();
}

void SaveWithoutLeaving() {
  if (!SaveOrTell()) return;
  // From here on the saved language is the selected one, so a later RevertLanguage goes back to
  // this choice. changes_saved makes a later discard keep a pending reset.
  SavedLanguageCode = SelectedLanguageCode;
  Session.changes_saved = 1;
  ReturnToPage();
}

void LoadPrevious() {
  DropDashboardBootOrder();
  IgnoreStatus(LoadPreviousValuesAction());
  // The selected language is held in its own buffer beside the variable, so it is read again after
  // the previous values are loaded.
  IgnoreStatus(GetVariableBytes(IndexOf(VariableIndex::Language), 0, SelectedLanguageCode.size(),
                                SelectedLanguageCode.data(), false));
  RefreshFramePages();
  ReturnToPage();
}

void OpenFlashTool() { IgnoreStatus(OpenFlashToolAction()); }

void LoadOptimized() {
  LoadOptimizedDefaultsHook(StandardDefaultsCache, nullptr);
  DropDashboardBootOrder();
  // The dashboard is shown anew only if the box was opened from it.
  if (DashboardRoot != nullptr && Pages.return_page == DashboardRoot) ShowDashboard();
  RefreshFramePages();
  ReturnToPage();
}

// Rows are found by code, so their order carries no meaning. The flash tool's handler acts at
// once, without one of the confirmation boxes below.
constexpr ExitActionRow kExitActions[] = {
    {1, ConfirmSaveAndExit},           {2, ConfirmExitWithoutSaving},
    {9, ShowChangeReviewPage},         {10, ConfirmResetWithoutSaving},
    {3, ConfirmSaveChanges},           {4, ConfirmLoadPreviousValues},
    {5, ConfirmLoadOptimizedDefaults}, {6, ConfirmSaveUserDefaults},
    {7, ConfirmRestoreUserDefaults},   {kOpenFlashToolExitAction, OpenFlashTool},
};

}  // namespace

std::span<const ExitActionRow> ExitActions() { return kExitActions; }

// False tells the caller that no row has the code; true says only that a handler ran, not that its
// action succeeded.
bool RunExitAction(UINT64 code) {
  for (const ExitActionRow& row : kExitActions) {
    if (row.code != code) continue;
    row.handler();
    return true;
  }
  return false;
}

void ConfirmSaveAndExit() { ShowConfirmBox(ConfirmBoxes::kSaveAndExit, ConfirmAction::kSaveAndExit); }
void ConfirmExitWithoutSaving() { ShowConfirmBox(ConfirmBoxes::kExitWithoutSaving, ConfirmAction::kExitWithoutSaving); }
void ConfirmResetWithoutSaving() {
  ShowConfirmBox(ConfirmBoxes::kResetWithoutSaving, ConfirmAction::kResetWithoutSaving);
}
void ConfirmSaveChanges() { ShowConfirmBox(ConfirmBoxes::kSaveChanges, ConfirmAction::kSaveChanges); }
void ConfirmLoadPreviousValues() {
  ShowConfirmBox(ConfirmBoxes::kLoadPreviousValues, ConfirmAction::kLoadPreviousValues);
}
void ConfirmLoadOptimizedDefaults() {
  ShowConfirmBox(ConfirmBoxes::kLoadOptimizedDefaults, ConfirmAction::kLoadOptimizedDefaults);
}
void ConfirmSaveUserDefaults() { ShowConfirmBox(ConfirmBoxes::kSaveUserDefaults, ConfirmAction::kSaveUserDefaults); }
void ConfirmRestoreUserDefaults() {
  ShowConfirmBox(ConfirmBoxes::kRestoreUserDefaults, ConfirmAction::kRestoreUserDefaults);
}

void RunConfirmedAction(ItemDescriptor* descriptor) {
  // Without a descriptor nothing happens at all, whereas a descriptor without a static record
  // falls through to the default case and returns to the page.
  if (descriptor == nullptr || descriptor == NoDescriptor()) return;
  switch (ActionOf(descriptor)) {
    case ConfirmAction::kSaveAndExit:
      SaveAndLeave(false);
      return;
    case ConfirmAction::kSaveAndReset:
      SaveAndLeave(true);
      return;
    case ConfirmAction::kExitWithoutSaving:
      DiscardChanges();
      StopSession();
      return;
    case ConfirmAction::kSaveChanges:
      SaveWithoutLeaving();
      return;
    case ConfirmAction::kLoadPreviousValues:
      LoadPrevious();
      return;
    case ConfirmAction::kLoadOptimizedDefaults:
      LoadOptimized();
      return;
    case ConfirmAction::kSaveUserDefaults:
      IgnoreStatus(SaveUserDefaults());
      SavedLanguageCode = SelectedLanguageCode;
      ReturnToPage();
      return;
    case ConfirmAction::kRestoreUserDefaults:
      RestoreUserDefaults();
      RefreshFramePages();
      ReturnToPage();
      return;
    case ConfirmAction::kResetWithoutSaving:
      // Unlike an exit without saving, this loads no previous values: it requests the reset and
      // ends the session.
      Session.reset_required = 1;
      Session.changes_saved = 0;
      StopSession();
      return;
    case ConfirmAction::kLeaveWithoutSaving:
      // The session goes on here, so both the values and the language must be put back before the
      // front page shows them. If the front page cannot be shown, the user lands on the page the
      // box came from.
      DiscardChanges();
      RevertLanguage();
      if (!ShowFrontPage()) ReturnToPage();
      return;
    case ConfirmAction::kBootOrder:
      WritePendingBootOrder();
      if (!ShowFrontPage()) ReturnToPage();
      return;
    case ConfirmAction::kFrontPage:
      if (FrontPage.root != nullptr) ShowPage(FrontPage.root, FrontPage.root->descriptor);
      return;
    case ConfirmAction::kModalConfirm:
      AnswerMessageBox(true);
      return;
    case ConfirmAction::kClearPassword:
      ClearConfirmedPassword();
      return;
    case ConfirmAction::kRetryPassword:
      RetryPassword();
      return;
    // kReturn ends here, as does an action without a case of its own.
    default:
      ReturnToPage();
      return;
  }
}

void CancelConfirmedAction(ItemDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor == NoDescriptor()) return;
  switch (ActionOf(descriptor)) {
    case ConfirmAction::kModalConfirm:
      AnswerMessageBox(false);
      return;
    case ConfirmAction::kClearPassword:
      // Declining to clear the password leads back to entering it, the same step as
      // kRetryPassword.
      RetryPassword();
      return;
    case ConfirmAction::kBootOrder:
      // These two cancels go to a fixed page instead of Pages.return_page.
      ShowPage(BootListPage.root, nullptr);
      return;
    case ConfirmAction::kFrontPage:
      ShowPage(BbsMenuPage.root, nullptr);
      return;
    default:
      ReturnToPage();
      return;
  }
}
