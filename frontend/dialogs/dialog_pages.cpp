#include "frontend/dialogs/dialog_pages.h"

#include "engine/upcalls.h"
#include "frontend/dialogs/date_time_dialog.h"
#include "frontend/dialogs/dialog_strings.h"
#include "frontend/dialogs/edit_box_dialog.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/dialogs/progress_box.h"
#include "frontend/message_box.h"

namespace {

// The members that the session answers, as the text screens had them.
struct PostManagerDialogs {
  decltype(POST_MANAGER_PROTOCOL::ShowPostMessageBox) message_box;
  decltype(POST_MANAGER_PROTOCOL::InitProgressBar) init_progress;
  decltype(POST_MANAGER_PROTOCOL::AdvanceProgressBar) advance_progress;
  decltype(POST_MANAGER_PROTOCOL::ShowPostMenu) menu;
  decltype(POST_MANAGER_PROTOCOL::ShowProgressMessageBox) progress_box;
};
constinit PostManagerDialogs Saved{};
constinit bool Installed = false;

EFI_STATUS EFIAPI ServeMessageBox(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* choice) {
  return ShowMessageBoxTexts(title, text, type, choice);
}

// The text screen's bar has no place on the graphical screen.
EFI_STATUS EFIAPI IgnoreProgressBar(UINT64, UINT64, UINT64, UINT64, UINT64) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI IgnoreProgressStep() { return EFI_SUCCESS; }

EFI_STATUS EFIAPI ServeMenu(EFI_HII_HANDLE handle, UINT16 title, UINT16 legend, PostMenuItem* items, UINT16 count,
                            UINT16* selection) {
  return ShowOptionPopup(handle, title, legend, items, count, selection);
}

EFI_STATUS EFIAPI ServeProgressBox(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                   UINT64 percent, void** handle, MessageBoxHotkey*) {
  return DisplayGraphicalProgress(operation, title, text, legend, percent, handle);
}

void Install() {
  POST_MANAGER_PROTOCOL& services = PostManagerServices();
  Saved = {services.ShowPostMessageBox, services.InitProgressBar, services.AdvanceProgressBar, services.ShowPostMenu,
           services.ShowProgressMessageBox};
  services.ShowPostMessageBox = ServeMessageBox;
  services.InitProgressBar = IgnoreProgressBar;
  services.AdvanceProgressBar = IgnoreProgressStep;
  services.ShowPostMenu = ServeMenu;
  services.ShowProgressMessageBox = ServeProgressBox;
  Installed = true;
}

void Restore() {
  if (!Installed) return;
  POST_MANAGER_PROTOCOL& services = PostManagerServices();
  services.ShowPostMessageBox = Saved.message_box;
  services.InitProgressBar = Saved.init_progress;
  services.AdvanceProgressBar = Saved.advance_progress;
  services.ShowPostMenu = Saved.menu;
  services.ShowProgressMessageBox = Saved.progress_box;
  Installed = false;
}

}  // namespace

void StartSessionDialogs() {
  BuildOptionPopup();
  BuildPasswordDialog();
  BuildProgressBox();
  Install();
}

void EndSessionDialogs() {
  Restore();
  ReleaseProgressBox();
  ReleaseOptionPopup();
  ReleaseEditBoxDialog();
  ReleasePasswordDialog();
  ReleaseDateTimeDialog();
  DialogStrings = {};
}
