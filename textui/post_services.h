// The post manager's service table: the messages of the POST screen, its
// cursor and attribute, the boxes, the menu and the text entry, the
// progress bar and the switch from the logo to the text POST screen. A
// member that the board's graphical POST also offers hands its work there
// when the hand-over of the shared data succeeded.
#pragma once

#include "platform/board/post_manager.h"

// The members behind the boxes; the table takes them.
EFI_STATUS EFIAPI ServeMessageBox(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* choice);
EFI_STATUS EFIAPI ServeInfoBox(const CHAR16* title, const CHAR16* text, UINT64 timeoutSeconds, EFI_EVENT* timer);
EFI_STATUS EFIAPI ServePostMenu(EFI_HII_HANDLE handle, UINT16 titleId, UINT16 legendId, PostMenuItem* items,
                                UINT16 count, UINT16* selection);
EFI_STATUS EFIAPI ServeMessageBoxWithKeys(const CHAR16* title, const CHAR16* text, const CHAR16* legend, UINT32 style,
                                          UINT8 type, const UINT16* optionIds, UINT32 optionCount,
                                          const MessageBoxHotkey* keys, UINT32 keyCount, UINT8* choice,
                                          MessageBoxHotkey* pressed);
EFI_STATUS EFIAPI ServeProgressMessageBox(UINT32 operation, const CHAR16* title, const CHAR16* text,
                                          const CHAR16* legend, UINT64 percent, void** handle,
                                          MessageBoxHotkey* pressed);
EFI_STATUS EFIAPI ServeTextEntryBox(EFI_HII_HANDLE handle, UINT16 titleId, TextEntryItem* items, UINT16 count,
                                    TextEntryValidator validate);
EFI_STATUS EFIAPI InitProgressBar(UINT64 x, UINT64 y, UINT64 width, UINT64 height, UINT64 steps);
// Frees the bar's colours; the driver's clean-up runs it.
void ReleaseProgressBar();
