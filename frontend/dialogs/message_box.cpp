#include "frontend/message_box.h"

#include "frontend/dialogs/dialog_strings.h"
#include "frontend/dialogs/modal_dialog.h"
#include "frontend/page_display.h"
#include "frontend/row_refresh.h"

namespace {

// What a box shows. Given texts are written into their strings each time
// the box comes on screen: a box shown over this one may have rewritten
// them meanwhile.
struct BoxRequest {
  ConfirmBoxText text;
  UINT8 type;
  EFI_STRING_ID* title_string = nullptr;  // with `title`
  const CHAR16* title = nullptr;
  EFI_STRING_ID* text_string = nullptr;  // with `question`
  const CHAR16* question = nullptr;
};

ConfirmBoxText TextsOf(const BoxRequest& request) {
  ConfirmBoxText text = request.text;
  if (request.title_string != nullptr) {
    KeepDialogString(*request.title_string, request.title);
    text.title = *request.title_string;
  }
  if (request.text_string != nullptr) {
    KeepDialogString(*request.text_string, request.question);
    text.text = *request.text_string;
  }
  return text;
}

void ShowBox(const ModalDialog& dialog) {
  const auto& request = *static_cast<const BoxRequest*>(dialog.context);
  const ConfirmBoxText text = TextsOf(request);
  if (request.type == kMessageBoxOk) {
    FillConfirmBox(SingleButtonBox, text, ConfirmAction::kModalConfirm, kOkCancelButtons);
    ShowDialogPage(SingleButtonBox.root, nullptr);
    return;
  }
  const ConfirmBoxButtons& buttons = request.type == kMessageBoxYesNo ? kYesNoButtons : kOkCancelButtons;
  FillConfirmBox(ConfirmBox, text, ConfirmAction::kModalConfirm, buttons);
  ShowDialogPage(ConfirmBox.root, nullptr);
}

UINT8 RunBox(const BoxRequest& request) {
  const ConfirmBoxPage& page = request.type == kMessageBoxOk ? SingleButtonBox : ConfirmBox;
  if (page.root == nullptr) return kMessageBoxRefused;
  ModalDialog dialog{.show = ShowBox, .context = &request};
  RunModalDialog(dialog);
  return dialog.outcome.confirm_result == 0 ? 0 : 1;
}

EFI_STATUS Answer(const BoxRequest& request, UINT8* result) {
  const UINT8 answer = RunBox(request);
  if (result != nullptr) *result = answer;
  return EFI_SUCCESS;
}

}  // namespace

UINT8 ShowConfirmBoxModal(const ConfirmBoxText& text, UINT8 type) { return RunBox({text, type}); }

EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type, UINT8* result) {
  return Answer({{title, text}, type}, result);
}

EFI_STATUS ShowMessageBoxTitleId(EFI_STRING_ID title, const CHAR16* text, UINT8 type, UINT8* result) {
  return Answer({{title, 0}, type, nullptr, nullptr, &DialogStrings.titled_box_text, text}, result);
}

EFI_STATUS ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* result) {
  return Answer({{0, 0}, type, &DialogStrings.text_box_title, title, &DialogStrings.text_box_text, text}, result);
}

void AnswerMessageBox(bool confirmed) {
  ConfirmResult = confirmed ? 0 : 1;
  EndModalDialog();
  if (confirmed && Pages.return_page != nullptr) RefreshQuestionRows(Pages.return_page, false);
}
