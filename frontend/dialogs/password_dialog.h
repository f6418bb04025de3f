// The password dialog: three masked boxes (current, new, confirmation) for
// a password question of a form page. The boxes stand for the question, so
// their keys come here: the dialog keeps what is typed, checks it against
// the question's rules and the stored value on "Ok", and writes the new
// password into the variable cache. What was typed is wiped on every way
// out of the dialog.
#pragma once

#include "frontend/item_tree.h"
#include "platform/uefi/base.h"

enum class PasswordCheck : UINT64 { kNone = 0, kStored = 1, kClearRequested = 2, kInvalid = 3, kWrongCurrent = 4 };

// The boxes in their order on the page.
enum class PasswordBox : UINT8 { kCurrent = 0, kNew = 1, kConfirm = 2 };
inline constexpr UINTN kPasswordBoxes = 3;

struct PasswordDialogState {
  ItemNode* nodes = nullptr;  // owned node array
  ItemNode* root = nullptr;
  ItemDescriptor* question = nullptr;  // the form page's, borrowed
  CHAR16* typed[kPasswordBoxes] = {};  // owned; wiped before they are freed
  UINT8 current_required = 0;
};
extern constinit PasswordDialogState PasswordDialog;

// Builds the dialog for the question and shows it (Enter on a password
// row, "Ok" of an error box).
void OpenPasswordDialog(ItemDescriptor* question);
void BuildPasswordDialog();
void BindPasswordDialog(ItemNode* node, ItemDescriptor* question);
void ReleasePasswordDialog();
// Whether the descriptor is one of the dialog's boxes, and whether it
// stands for a password question (a form page's row or a box).
bool IsPasswordBox(const ItemDescriptor* descriptor);
bool IsPasswordQuestion(const ItemDescriptor& descriptor);
// Enter on a password question: a form page's row opens the dialog, a box
// moves on.
void OnPasswordQuestion(ItemDescriptor* descriptor);

// A key typed in a box: printable characters are added while the text is
// shorter than the question's maximum size; code 12 takes the last one off.
void EnterPasswordKey(ItemDescriptor* descriptor, CHAR16 character, UINT32 code);
// Enter in a box: the next box, or "Ok" from the last.
void OnPasswordBoxEnter(ItemDescriptor* descriptor);

PasswordCheck CheckPasswordEntries();
// Whether the question's stored value is not empty.
bool IsPasswordSet(const ItemDescriptor& question);
// Wipes and frees the three typed texts.
void ClearPasswordEntries();

void OnPasswordOk(ItemDescriptor* descriptor);
void OnPasswordCancel(ItemDescriptor* descriptor);
// The confirmation box's actions for the dialog: clear the stored password,
// and go back to the dialog after an error.
void ClearConfirmedPassword();
void RetryPassword();
