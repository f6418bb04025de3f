// The post manager: the service table through which the board's boot-device
// selection hands POST to the driver (slot 1) and talks to the POST screen.
// The driver installs it; the board calls it.
#pragma once

#include "platform/uefi/hii.h"

inline constexpr EFI_GUID POST_MANAGER_PROTOCOL_GUID = {
    0x8A91B1E1, 0x56C7, 0x4ADC, {0xAB, 0xEB, 0x1C, 0x2C, 0xA1, 0x72, 0x9E, 0xFF}};
inline constexpr EFI_GUID BOOT_LOGO_INVALIDATE_PROTOCOL_GUID = {
    0x73905351, 0xEB4D, 0x4637, {0xA8, 0x3B, 0xD1, 0xBF, 0x6C, 0x1C, 0x48, 0xEB}};

struct PostMenuItem;
struct MessageBoxHotkey;
struct TextEntryItem;

using TextEntryValidator = EFI_STATUS(EFIAPI*)(TextEntryItem* items, UINT16 count, UINT16 index);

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
