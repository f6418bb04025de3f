// The post manager: the service table through which the board's boot-device
// selection hands POST to the driver (slot 1) and talks to the POST screen.
// The driver installs it; the board calls it.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID POST_MANAGER_PROTOCOL_GUID = {
    0x8A91B1E1, 0x56C7, 0x4ADC, {0xAB, 0xEB, 0x1C, 0x2C, 0xA1, 0x72, 0x9E, 0xFF}};
inline constexpr EFI_GUID BOOT_LOGO_INVALIDATE_PROTOCOL_GUID = {
    0x73905351, 0xEB4D, 0x4637, {0xA8, 0x3B, 0xD1, 0xBF, 0x6C, 0x1C, 0x48, 0xEB}};

// A key that a caller lists, or that a box hands back.
struct MessageBoxHotkey {
  UINT16 ScanCode;
  CHAR16 Character;
  UINT32 ShiftState;
};
static_assert(sizeof(MessageBoxHotkey) == 8);

// What a menu item is: shown and chosen, shown grey and passed over, never
// chosen (and placed last), or chosen only by its hot key.
enum class PostMenuItemKind : UINT8 { Normal = 0, Greyed = 1, NeverSelected = 2, HotKeyOnly = 3 };
// The string id of a separator, and of an item that is not shown.
inline constexpr EFI_STRING_ID kMenuSeparatorId = 0;
inline constexpr EFI_STRING_ID kHiddenMenuItemId = 1;

// Called when its item is chosen; it may change the caller's items, and the
// menu then shows them as they are.
using PostMenuItemCallback = void(EFIAPI*)(UINT64 context, void* menu, UINT16* index);

struct PostMenuItem {
  EFI_STRING_ID StringId;
  UINT16 Reserved2;
  UINT16 HotKeyScanCode;
  CHAR16 HotKeyCharacter;
  UINT32 HotKeyShiftState;
  UINT32 Reserved12;
  PostMenuItemCallback Callback;  // NULL: choosing the item ends the menu
  UINT64 CallbackContext;
  PostMenuItemKind Kind;
  UINT8 Reserved33[7];
};
static_assert(sizeof(PostMenuItem) == 40);
static_assert(offsetof(PostMenuItem, Callback) == 16 && offsetof(PostMenuItem, Kind) == 32);

// The input filter of a text-entry field.
enum class TextEntryFilter : UINT8 { Digits = 1, Letters = 2, LettersOrDigits = 3, Validator = 4 };

struct TextEntryItem {
  EFI_STRING_ID PromptId;
  UINT8 MaximumLength;  // characters
  UINT8 Filter;         // a TextEntryFilter; any other value takes every character
  UINT8 Masked;
  UINT8 Reserved5[3];
  CHAR16* Text;  // the initial text in, the result out
};
static_assert(sizeof(TextEntryItem) == 16);

// Asked for each character typed into a field whose filter is Validator:
// TRUE takes it.
using TextEntryValidator = BOOLEAN(EFIAPI*)(UINT16 index, CHAR16 character, const CHAR16* text);

struct POST_MANAGER_PROTOCOL {
  EFI_STATUS(EFIAPI* RunPostToBootFlow)();
  EFI_STATUS(EFIAPI* ShowPostMessage)(const CHAR16* text);
  EFI_STATUS(EFIAPI* ShowPostMessageEx)(const CHAR16* text, UINT64 flags);
  EFI_STATUS(EFIAPI* ShowQuietBootMessage)(const CHAR16* text, UINT64 x, UINT64 y, UINT32 position, UINT32 foreground,
                                           UINT32 background);
  EFI_STATUS(EFIAPI* ShowPostMessageBox)(const CHAR16* title, const CHAR16* text, UINT8 boxType, UINT8* choice);
  EFI_STATUS(EFIAPI* SwitchToTextPostScreen)();
  EFI_STATUS(EFIAPI* SetPostCursor)(UINT64 column, UINT64 row);
  EFI_STATUS(EFIAPI* GetPostCursor)(UINT64* column, UINT64* row);
  EFI_STATUS(EFIAPI* InitProgressBar)(UINT64 x, UINT64 y, UINT64 width, UINT64 height, UINT64 steps);
  EFI_STATUS(EFIAPI* AdvanceProgressBar)();
  UINT64(EFIAPI* GetPostStatus)();
  EFI_STATUS(EFIAPI* ShowInfoBox)(const CHAR16* title, const CHAR16* text, UINT64 timeoutSeconds, EFI_EVENT* timer);
  EFI_STATUS(EFIAPI* SetPostAttribute)(UINT8 attribute);
  EFI_STATUS(EFIAPI* ShowPostMenu)(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 legendId, PostMenuItem* items,
                                   UINT16 count, UINT16* selection);
  EFI_STATUS(EFIAPI* ShowMessageBoxWithKeys)(const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                             UINT32 style, UINT8 boxType, const UINT16* optionIds, UINT32 optionCount,
                                             const MessageBoxHotkey* keys, UINT32 keyCount, UINT8* choice,
                                             MessageBoxHotkey* pressed);
  EFI_STATUS(EFIAPI* ShowProgressMessageBox)(UINT32 operation, const CHAR16* title, const CHAR16* text,
                                             const CHAR16* legend, UINT64 percent, void** handle,
                                             MessageBoxHotkey* pressed);
  EFI_STATUS(EFIAPI* GetPostAttribute)(UINT8* attribute);
  EFI_STATUS(EFIAPI* ShowTextEntryBox)(EFI_HII_HANDLE handle, UINT16 titleId, TextEntryItem* items, UINT16 count,
                                       TextEntryValidator validate);
};
static_assert(sizeof(POST_MANAGER_PROTOCOL) == 18 * sizeof(void*));

struct BOOT_LOGO_INVALIDATE_PROTOCOL {
  EFI_STATUS(EFIAPI* InvalidateBootLogo)();
};
