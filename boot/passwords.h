// The setup passwords: the record that holds both, encoded, in the engine's
// password variable; which are installed; the prompt at POST and at setup
// entry, and the access level that it finds.
#pragma once

#include <span>
#include <string_view>

#include "boot/post_state.h"
#include "platform/bytes.h"
#include "platform/uefi/hii.h"

inline constexpr UINT8 kFirstPasswordInstalled = 0x01;
inline constexpr UINT8 kSecondPasswordInstalled = 0x02;
inline constexpr UINT8 kBothPasswordsInstalled = kFirstPasswordInstalled | kSecondPasswordInstalled;

// The record: two fields of 20 encoded UCS-2 characters (all zero: not
// installed), then the logo mode. A record of another size is no record.
inline constexpr UINTN kPasswordChars = 20;
inline constexpr UINTN kPasswordFieldSize = kPasswordChars * sizeof(CHAR16);
inline constexpr UINTN kFirstPasswordOffset = 0;
inline constexpr UINTN kSecondPasswordOffset = kPasswordFieldSize;
inline constexpr UINTN kPasswordLogoModeOffset = 2 * kPasswordFieldSize;
inline constexpr UINTN kPasswordRecordSize = kPasswordLogoModeOffset + 1;

// The record from the variable cache, or from its store when the cached
// copy is missing or of the wrong size. The caller frees it; NULL, size 0
// when there is none.
UINT8* GetPasswordVariable(UINTN* size);
// The installed passwords of a record as bits of the constants above (pure).
UINT8 InstalledPasswordsOf(ByteSpan record);
UINT8 GetInstalledPasswords();
// The level that a typed text earns against a record: the second field
// wins over the first; a field matches the text upper-cased or encoded.
// Fields that are not installed never match.
AccessLevel MatchPassword(ByteSpan record, std::u16string_view typed);
// A pool copy of `byteLength` bytes of the text, encoded; an empty text is
// returned itself. NULL when pool is exhausted.
CHAR16* EncodePasswordCopy(CHAR16* text, UINTN byteLength);

// Sets the level; a decided level is also told in "SystemAccess".
void SetSystemAccessLevel(AccessLevel level);
// Asks for a password until one matches or `*attempts` wrong ones were
// typed; each wrong one takes one attempt. None: AccessLevel::None.
AccessLevel PromptForPassword(UINTN* attempts);

// The prompt's text-mode pieces; the drive password prompt uses them too.
struct PasswordField {
  UINT32 Column;
  UINT32 Row;
};
PasswordField DrawPasswordBox(EFI_STRING_ID title, UINT32 width);
void ShowPasswordMessage(UINT32 width, EFI_STRING_ID message, PasswordField at, bool waitForEnter);
// Waits until the key event is signalled. The POST prompt runs from the
// console's arrival notify, at TPL_CALLBACK, where WaitForEvent refuses:
// there it only pauses, and the caller polls the keyboard. Another failure
// of WaitForEvent is returned.
EFI_STATUS WaitForKeyEvent(EFI_EVENT key);
// EFI_SUCCESS on Enter, EFI_ABORTED on Escape (the buffer is emptied),
// EFI_TIMEOUT when no key can come. `buffer` holds maxChars + 1.
EFI_STATUS ReadMaskedString(std::span<CHAR16> buffer, UINTN maxChars, PasswordField at);
