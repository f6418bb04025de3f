// The text entry box: a title, a prompt and one edit box over the current
// screen. The setup services' text entry and the settings-profile page ask
// the user for a line of text through it. The caller's buffer receives the
// text only when it is committed ("Ok" or Enter in the box).
#pragma once

#include "boot/frontend_upcalls.h"
#include "frontend/engine_items.h"
#include "platform/uefi/hii.h"

struct EditBoxDialogPage {
  ItemNode* nodes = nullptr;  // owned node array, built for each call
  ItemNode* root = nullptr;
  CHAR16* buffer = nullptr;  // the caller's, for the length of the call
  UINTN length = 0;          // characters the buffer holds before its end mark
};
extern constinit EditBoxDialogPage EditBoxDialog;

inline constexpr uint32_t kEditTextKind = 0x1001F;

// ShowEditBox (declared with the setup services that call it): a null
// handle shows the box's own title and prompt; the buffer holds `length`
// characters and an end mark. EFI_INVALID_PARAMETER for a null buffer or a
// length of 0, EFI_OUT_OF_RESOURCES when the page cannot be built.
void ReleaseEditBoxDialog();

// The event code's part: the committed text goes into the caller's buffer,
// cut to its length. The edit box's value is a copy of the buffer, and its
// limit the buffer's length.
void CommitEditBoxText(std::span<const uint8_t> text);
bool IsEditBoxText(const ItemDescriptor& descriptor);
ItemValue EditBoxTextValue();
QuestionBindingRecord* BuildEditBoxBinding();

void OnEditBoxOk(ItemDescriptor* descriptor);
void OnEditBoxCancel(ItemDescriptor* descriptor);
