// The confirmation box: one fixed page through which every decision that
// ends, saves or discards the setup goes. Its title and question come from a
// ConfirmBoxText, its OK button runs the action code that the opener gave
// it, and Cancel returns to the page that belongs to that action. The box's
// tree is built once a session and refilled for each use.
#pragma once

#include "frontend/item_tree.h"
#include "platform/uefi/hii.h"

struct ConfirmBoxText {
  EFI_STRING_ID title;
  EFI_STRING_ID text;
};

// The boxes of the exit actions, in the driver's own strings.
namespace ConfirmBoxes {
inline constexpr ConfirmBoxText kLoadPreviousValues{0x20, 0x21};
inline constexpr ConfirmBoxText kLoadOptimizedDefaults{0x25, 0x27};
inline constexpr ConfirmBoxText kSaveChanges{0x2E, 0x2F};
inline constexpr ConfirmBoxText kSaveAndExit{0x28, 0x2A};
inline constexpr ConfirmBoxText kExitWithoutSaving{0x30, 0x31};
inline constexpr ConfirmBoxText kResetWithoutSaving{0x32, 0x33};
inline constexpr ConfirmBoxText kSaveUserDefaults{0x34, 0x2F};
inline constexpr ConfirmBoxText kRestoreUserDefaults{0x35, 0x36};
inline constexpr ConfirmBoxText kSaveFailed{0x47, 0x100};
}  // namespace ConfirmBoxes

// What the OK button does.
enum class ConfirmAction : uint32_t {
  kSaveAndExit = 1,
  kExitWithoutSaving = 2,
  kSaveChanges = 3,
  kLoadPreviousValues = 4,
  kLoadOptimizedDefaults = 5,
  kSaveUserDefaults = 6,
  kRestoreUserDefaults = 7,
  kSaveAndReset = 9,
  kResetWithoutSaving = 10,
  kBootOrder = 15,  // writes the boot list's order, then the front page
  kLeaveWithoutSaving = 16,
  kClearPassword = 18,
  kRetryPassword = 19,
  kReturn = 20,
  kNoValidFile = 21,
  kModalConfirm = 22,
  kFrontPage = 24,
};

inline constexpr uint32_t kConfirmBoxKind = 0x10100;

struct ConfirmBoxPage {
  ItemNode* nodes = nullptr;  // the page's node array, owned
  ItemNode* root = nullptr;
};
extern constinit ConfirmBoxPage ConfirmBox;
// The same box with its one button "Ok", for messages. It is a page of its
// own so that a message shown from a button's handler never rebuilds the
// page whose button is running.
extern constinit ConfirmBoxPage SingleButtonBox;

// The buttons' texts.
struct ConfirmBoxButtons {
  EFI_STRING_ID ok;
  EFI_STRING_ID cancel;
};
inline constexpr ConfirmBoxButtons kOkCancelButtons{0x38, 0x39};
inline constexpr ConfirmBoxButtons kYesNoButtons{0x3A, 0x3B};

// Builds both pages (once a session) and releases them.
void BuildConfirmBoxPage();
void ReleaseConfirmBoxPage();
void FillConfirmBox(const ConfirmBoxText& text, ConfirmAction action);
void FillConfirmBox(ConfirmBoxPage& page, const ConfirmBoxText& text, ConfirmAction action,
                    const ConfirmBoxButtons& buttons);
// Fills the box and shows it.
void ShowConfirmBox(const ConfirmBoxText& text, ConfirmAction action);

// The two buttons' handlers; the action is the button's.
void RunConfirmedAction(ItemDescriptor* descriptor);
void CancelConfirmedAction(ItemDescriptor* descriptor);
