// Message boxes over the confirmation box page: the caller waits in the
// modal loop until a button answers, and the page under the box is shown
// again. Box type 1 has one "Ok" button, 3 "Yes" and "No", any other "Ok"
// and "Cancel"; the result byte is 0 for the first button.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr UINT8 kMessageBoxOk = 1;

EFI_STATUS ShowMessageBoxIds(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 box_type, UINT8* result);
EFI_STATUS ShowMessageBoxTitleId(EFI_STRING_ID title, const CHAR16* text, UINT8 box_type, UINT8* result);
EFI_STATUS ShowMessageBoxTexts(const CHAR16* title, const CHAR16* text, UINT8 box_type, UINT8* result);
