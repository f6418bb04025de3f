// The message boxes of the graphical setup: one or two buttons over the
// confirmation box page, shown modally; the caller waits until a button
// ends the box and the previous page is shown again.
#pragma once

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
