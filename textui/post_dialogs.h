// The post manager's dialogs in character cells: what its services run
// when the board's graphical POST does not take them, and the engine's own
// confirmations.
#pragma once

#include "platform/board/post_manager.h"
#include "textui/box_controls.h"

// The choice of a modal box for the prompt; 255 when it cannot be built.
UINT8 ShowModalMessageBox(const MessageBoxPrompt& prompt, UINT8 type);

EFI_STATUS ShowTextMessageBox(const CHAR16* title, const CHAR16* text, UINT8 type, UINT8* choice);
// Also ends on one of the caller's keys, which is handed back in `pressed`
// and leaves `choice` as it was. Style bit kClearScreenFirst clears the
// screen before the box is drawn.
inline constexpr UINT32 kClearScreenFirst = 0x1000;
EFI_STATUS ShowTextMessageBoxWithKeys(const CHAR16* title, const CHAR16* text, const CHAR16* legend, UINT32 style,
                                      UINT8 type, const UINT16* optionIds, UINT32 optionCount,
                                      const MessageBoxHotkey* keys, UINT32 keyCount, UINT8* choice,
                                      MessageBoxHotkey* pressed);

enum class ProgressOperation : UINT32 { Open = 1, Update = 2, Close = 3 };
// The engine strings that the progress box shows its title and text in.
inline constexpr EFI_STRING_ID kProgressTitleString = 118;
inline constexpr EFI_STRING_ID kProgressTextString = 119;
EFI_STATUS ShowTextProgressMessageBox(UINT32 operation, const CHAR16* title, const CHAR16* text, const CHAR16* legend,
                                      UINT64 percent, void** handle, MessageBoxHotkey* pressed);

// A box that stays on the screen without taking input; with a timeout it
// goes by itself after that many seconds. A new one replaces the old.
EFI_STATUS ShowTextInfoBox(const CHAR16* title, const CHAR16* text, UINT64 timeoutSeconds, EFI_EVENT* timer);
// The information box on screen, or NULL.
MessageBoxControl* OpenInfoBox();

// `selection` indexes the caller's items, in and out.
EFI_STATUS ShowTextPostMenu(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, EFI_STRING_ID legendId, PostMenuItem* items,
                            UINT16 count, UINT16* selection);

EFI_STATUS ShowTextEntryBoxText(EFI_HII_HANDLE handle, EFI_STRING_ID titleId, TextEntryItem* items, UINT16 count,
                                TextEntryValidator validate);
