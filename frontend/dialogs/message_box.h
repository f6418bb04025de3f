// Message boxes: the confirmation box page used as a modal dialog that
// answers its caller. The post manager's message box is served by it during
// the graphical session, and the front end, the update tool and the screen
// capture use it for their messages and questions.
#pragma once

#include "frontend/confirm_box.h"

// The buttons a box has, by the post manager's box type.
namespace MessageBoxType {
inline constexpr UINT8 kOk = 1;
inline constexpr UINT8 kYesNo = 3;
// any other value: "Ok" and "Cancel"
}  // namespace MessageBoxType

// Shows the box until a button (or Esc) ends it: 0 when it was confirmed
// ("Ok", "Yes"), 1 otherwise.
UINT8 ShowConfirmBoxModal(const ConfirmBoxText& text, UINT8 type);

// The same with the title and the question as ids or as texts; a text is
// kept in a string of the driver's own package that each call rewrites. The
// answer (0 confirmed, 1 not) goes to `result` when it is not null. Always
// EFI_SUCCESS: a missing string shows as an empty line.
EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type, UINT8* result);
EFI_STATUS ShowMessageBoxTitleId(EFI_STRING_ID title, const CHAR16* text, UINT8 type, UINT8* result);
EFI_STATUS ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* result);

// The buttons of a modal box: the answer of the innermost dialog.
void AnswerMessageBox(bool confirmed);
