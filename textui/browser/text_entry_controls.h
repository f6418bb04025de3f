// The STRING and PASSWORD questions of the text-mode browser, edited in an
// edit box that opens over the screen on Enter. A string shows its value
// right of the prompt and is checked against MinSize and MaxSize; a
// password shows only its prompt and runs the password dialog. Every text
// buffer here holds the question's whole width, zero-filled, so that what
// is stored never carries bytes beyond the typed text.
#pragma once

#include "textui/browser/browser_controls.h"

// The typed text of an edit box, in a zero-filled buffer of `chars`
// characters; the old text is kept when the box is cancelled.
struct TextEntry {
  CHAR16* Text;
  UINTN Chars;
};

// Opens an edit box over the control's strings titled by its prompt,
// starting with the text; EFI_SUCCESS also when cancelled (the text then
// stays). The status of the box's set-up otherwise.
EFI_STATUS PromptString(BaseControl& control, EFI_STRING_ID prompt, TextEntry& entry);
// The same over the engine's strings, masked; EFI_UNSUPPORTED when
// cancelled.
EFI_STATUS PromptPassword(BaseControl& control, EFI_STRING_ID title, TextEntry& entry);

// Zero-filled text buffers of a question's characters and one more; they
// are wiped when freed.
CHAR16* NewTextBuffer(UINTN chars);
void FreeTextBuffer(CHAR16*& text, UINTN chars);
