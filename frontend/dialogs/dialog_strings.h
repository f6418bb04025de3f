// The strings of the driver's own package that the dialogs write the
// callers' texts into: each is made on its first use in a session and
// rewritten by every later use, so that the package does not grow with
// each dialog. The session forgets them when it ends.
#pragma once

#include "platform/uefi/hii.h"

struct DialogStringIds {
  EFI_STRING_ID titled_box_text = 0;  // the message box given a title id and a text
  EFI_STRING_ID text_box_title = 0;   // the message box given two texts
  EFI_STRING_ID text_box_text = 0;
  EFI_STRING_ID popup_title = 0;
  EFI_STRING_ID popup_legend = 0;
  EFI_STRING_ID progress_line = 0;
  EFI_STRING_ID edit_title = 0;
  EFI_STRING_ID edit_prompt = 0;
};
extern constinit DialogStringIds DialogStrings;

// Writes the text (null: empty) into the string, making it when `id` is 0.
void KeepDialogString(EFI_STRING_ID& id, const CHAR16* text);
