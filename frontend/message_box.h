// The message boxes of the graphical setup: one or two buttons over the
// confirmation box page, shown modally; the caller waits until a button
// ends the box and the previous page is shown again.
#pragma once

#include "frontend/confirm_box.h"
#include "platform/uefi/hii.h"

// Box types: one "Ok" button, or "Yes" and "No"; any other value gives
// "Ok" and "Cancel".
inline constexpr UINT8 kMessageBoxOk = 1;
inline constexpr UINT8 kMessageBoxYesNo = 3;
// The result byte: 0 when the box was confirmed ("Ok" or "Yes"), else 1.
inline constexpr UINT8 kMessageBoxConfirmed = 0;
inline constexpr UINT8 kMessageBoxRefused = 1;

// `result` may be null. The title and texts given by id are strings of the
// driver's own package.
EFI_STATUS ShowMessageBoxTitleId(EFI_STRING_ID title, const CHAR16* text, UINT8 type, UINT8* result);
EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 type, UINT8* result);
EFI_STATUS ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* result);

// Shows the box until a button (or Esc) ends it: kMessageBoxConfirmed or
// kMessageBoxRefused. A box may be shown over another dialog: each keeps
// its own answer.
UINT8 ShowConfirmBoxModal(const ConfirmBoxText& text, UINT8 type);

// The buttons of a modal box: the answer of the innermost dialog.
void AnswerMessageBox(bool confirmed);
