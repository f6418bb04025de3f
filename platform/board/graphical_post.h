// The board's graphical POST: when present, it draws the post manager's
// boxes, menu, progress bar and text entry, and the password prompts, in
// place of the text screens. The driver hands it its shared data first and
// forwards a call only when that succeeded; a forwarded call's status is
// passed back unchanged.
#pragma once

#include "platform/board/post_manager.h"
#include "platform/uefi/system_table.h"

inline constexpr EFI_GUID GRAPHICAL_POST_PROTOCOL_GUID = {
    0x113FD31A, 0xBE8B, 0x418B, {0xB0, 0x34, 0x7E, 0xAF, 0xE5, 0xC6, 0x0C, 0x99}};

struct GRAPHICAL_POST_PROTOCOL {
  EFI_STATUS(EFIAPI* ShowMessageBox)(const CHAR16* title, const CHAR16* text, UINT8 boxType, UINT8* choice);
  EFI_STATUS(EFIAPI* InitProgressBar)(UINT64 x, UINT64 y, UINT64 width, UINT64 height, UINT64 steps);
  EFI_STATUS(EFIAPI* AdvanceProgressBar)();
  EFI_STATUS(EFIAPI* QueryStatus)();  // never called by this driver
  EFI_STATUS(EFIAPI* ShowInfoBox)(const CHAR16* title, const CHAR16* text, UINT64 timeoutSeconds, EFI_EVENT* timer);
  EFI_STATUS(EFIAPI* ShowMenu)(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 legendId, PostMenuItem* items,
                               UINT16 count, UINT16* selection);
  EFI_STATUS(EFIAPI* ShowMessageBoxWithKeys)(const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                             UINT32 style, UINT8 boxType, const UINT16* optionIds, UINT32 optionCount,
                                             const MessageBoxHotkey* keys, UINT32 keyCount, UINT8* choice,
                                             MessageBoxHotkey* pressed);
  EFI_STATUS(EFIAPI* ShowProgressMessageBox)(UINT32 operation, const CHAR16* title, const CHAR16* text,
                                             const CHAR16* legend, UINT64 percent, void** handle,
                                             MessageBoxHotkey* pressed);
  EFI_STATUS(EFIAPI* ShowTextEntryBox)(EFI_HII_HANDLE handle, UINT16 titleId, TextEntryItem* items, UINT16 count,
                                       TextEntryValidator validate);
  EFI_STATUS(EFIAPI* ReadMaskedString)(CHAR16* buffer, UINTN maxChars, UINTN column, UINTN row, UINTN reserved);
  EFI_STATUS(EFIAPI* DrawPasswordBox)(EFI_STRING_ID title, UINTN width, UINTN* column, UINTN* row);
  EFI_STATUS(EFIAPI* ShowPasswordMessage)(UINTN width, EFI_STRING_ID message, UINTN column, UINTN row, BOOLEAN wait);
  EFI_STATUS(EFIAPI* Initialize)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
  EFI_STATUS(EFIAPI* Reserved13)();
  EFI_STATUS(EFIAPI* SetSharedData)(UINTN id, BOOLEAN present, void* address, void* sameAddress);
  UINT8(EFIAPI* CheckPassword)(UINTN mode, UINTN* attempts, UINTN reserved);
};
static_assert(sizeof(GRAPHICAL_POST_PROTOCOL) == 16 * sizeof(void*));
