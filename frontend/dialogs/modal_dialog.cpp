#include "frontend/dialogs/modal_dialog.h"

#include "frontend/item_events.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "gui/containers/page_container.h"

constinit int32_t ConfirmResult = 1;

namespace {

constinit ModalDialog* InnermostDialog = nullptr;

bool ForwardKey(ItemDescriptor* context, uint32_t action) {
  OnItemWidgetEvent(context, static_cast<WidgetNotifyCode>(action), {});
  return true;
}

ModalOutcome CurrentAnswers() { return {ConfirmResult, ModalPopup.result, ModalPopup.done}; }

void SetAnswers(const ModalOutcome& outcome) {
  ConfirmResult = outcome.confirm_result;
  ModalPopup.result = outcome.popup_result;
  ModalPopup.done = outcome.popup_done;
}

void Enter(ModalDialog& dialog) {
  dialog.outer = InnermostDialog;
  dialog.outer_outcome = CurrentAnswers();
  InnermostDialog = &dialog;
  SetAnswers({});
  SetModalActive(1);
  dialog.show(dialog);
  // A button still held from the click that opened the dialog must not
  // become a click on it.
  if (Session.modal_popup_active != 0) GetApplication().left_held = 0;
}

// The inner dialog's ending also set the loop's done flag, which the outer
// loop would take as its own.
void Leave(ModalDialog& dialog) {
  dialog.outcome = CurrentAnswers();
  InnermostDialog = dialog.outer;
  SetAnswers(dialog.outer_outcome);
  if (dialog.outer != nullptr) GetApplication().modal_done = 0;
  ShowInnermostDialogOrReturnPage();
}

}  // namespace

void RunModalDialog(ModalDialog& dialog) {
  // Without the session's screen nothing could answer: the dialog ends at
  // once, unanswered.
  if (DesktopLayer == nullptr) {
    dialog.outcome = {};
    return;
  }
  // A dialog opened during a progress box's single pass waits for its
  // answer all the same.
  const uint8_t one_pass = ModalOnePassFlag;
  ModalOnePassFlag = 0;
  Enter(dialog);
  RunModalLoop(GetApplication());
  ModalOnePassFlag = one_pass;
  Leave(dialog);
}

void PaintModalDialogOnce(ModalDialog& dialog) {
  const uint8_t one_pass = ModalOnePassFlag;
  ModalOnePassFlag = 1;
  Enter(dialog);
  RunModalLoop(GetApplication());
  ModalOnePassFlag = one_pass;
  dialog.outcome = CurrentAnswers();
  InnermostDialog = dialog.outer;
  SetAnswers(dialog.outer_outcome);
  GetApplication().modal_done = 0;
  SetModalActive(dialog.outer != nullptr ? 1 : 0);
}

void ShowInnermostDialogOrReturnPage() {
  if (InnermostDialog != nullptr) {
    SetModalActive(1);
    InnermostDialog->show(*InnermostDialog);
    return;
  }
  SetModalActive(0);
  ShowPage(Pages.return_page, Pages.return_focus);
}

void ForwardPageKeys(ItemNode* root) {
  if (root == nullptr || root->widget == nullptr) return;
  const WidgetType type = root->widget_type;
  if (type != WidgetType::kPageContainer && type != WidgetType::kAnimatedPageContainer) return;
  // A dialog's page hands every key that no widget took to the item
  // events, Esc included, not only the function keys that other page roots
  // look up.
  static_cast<CPageContainer*>(root->widget)->key_handler = ForwardKey;
}

void ShowDialogPage(ItemNode* root, ItemDescriptor* focus) {
  ShowPage(root, focus);
  ForwardPageKeys(root);
}

void SetModalActive(uint8_t active) {
  Session.modal_popup_active = active;
  ModalPopup.active = active;
}

void EndModalDialog() { GetApplication().modal_done = 1; }

bool IsModalDialogRunning() { return InnermostDialog != nullptr; }
