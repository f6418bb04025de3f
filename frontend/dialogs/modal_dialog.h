// Dialogs that hold their caller in the modal loop until a button or a list
// ends them. They nest: F12 opens a message box over any dialog. So each
// dialog keeps its own outcome in its frame, the buttons and lists answer
// the innermost one, and when an inner dialog ends the outer one is put on
// screen again and its loop goes on waiting. When the outermost ends, the
// page that opened it comes back.
#pragma once

#include <cstdint>

#include "frontend/item_tree.h"
#include "gui/widgets/list_box.h"

// What the buttons and the list of the innermost dialog answered: the
// message box's result (0 confirmed), and in the list box's ModalPopup the
// list's index and whether the list (not a button) ended the dialog.
extern constinit int32_t ConfirmResult;

struct ModalOutcome {
  int32_t confirm_result = 1;
  uint16_t popup_result = 0;
  uint8_t popup_done = 0;
};

struct ModalDialog {
  // Puts the dialog on screen: when it opens, and again once an inner
  // dialog has ended.
  void (*show)(const ModalDialog& dialog) = nullptr;
  const void* context = nullptr;  // borrowed by `show`
  ModalOutcome outcome{};         // set when the dialog has ended
  ModalDialog* outer = nullptr;
  ModalOutcome outer_outcome{};  // the outer dialog's answers, kept aside
};

// Resets the answers, shows the dialog and runs the modal loop until it
// ends; then shows the outer dialog, or the return page. Outside the
// graphical session it ends at once, unanswered.
void RunModalDialog(ModalDialog& dialog);
// Whether a dialog waits in the modal loop, for the list box and the event
// code alike.
void SetModalActive(uint8_t active);
// Shows the dialog and runs one pass of the modal loop; it stays on screen.
void PaintModalDialogOnce(ModalDialog& dialog);
// After a box that was drawn without waiting: the dialog below it, or the
// return page.
void ShowInnermostDialogOrReturnPage();
// Ends the innermost dialog's loop.
void EndModalDialog();
bool IsModalDialogRunning();

// Keys that no item of a dialog's page takes (Esc, the function keys) go
// to the page's item events, as its root's.
void ForwardPageKeys(ItemNode* root);
// ShowPage for a dialog's page, with its keys forwarded.
void ShowDialogPage(ItemNode* root, ItemDescriptor* focus);
