// The engine's own strings that the text-mode browser shows, and the
// message boxes made of them; the ids are those of the driver's string
// package.
#pragma once

#include "textui/box_controls.h"

inline constexpr UINT16 kGeneralHelpTitleString = 0x1A;
inline constexpr UINT16 kGeneralHelpString = 0x1B;  // the keys of the browser
inline constexpr UINT16 kInvalidPasswordString = 0x14;
inline constexpr UINT16 kLoadFailSafeDefaultsString = 0x22;
inline constexpr UINT16 kLoadOptimizedDefaultsString = 0x25;
inline constexpr UINT16 kLoadOptimizedDefaultsQuestion = 0x27;
inline constexpr UINT16 kSaveAndExitString = 0x28;
inline constexpr UINT16 kSaveAndExitQuestion = 0x2A;
inline constexpr UINT16 kSaveAndResetString = 0x2B;
inline constexpr UINT16 kExitWithoutSavingString = 0x30;
inline constexpr UINT16 kResetWithoutSavingString = 0x32;
inline constexpr UINT16 kSundayString = 0x3C;  // through Saturday, 0x42
inline constexpr UINT16 kEnterCurrentPasswordString = 0x43;
inline constexpr UINT16 kCreateNewPasswordString = 0x44;
inline constexpr UINT16 kConfirmNewPasswordString = 0x45;
inline constexpr UINT16 kErrorString = 0x47;
inline constexpr UINT16 kInvalidInputRangeString = 0x4A;
inline constexpr UINT16 kWarningString = 0x48;
inline constexpr UINT16 kClearOldPasswordString = 0x4C;
inline constexpr UINT16 kHelpLineString = 0x4B;  // the help area without a focused question
inline constexpr UINT16 kSaveToNvramString = 0x98;
inline constexpr UINT16 kAbandonAllDataString = 0x99;
inline constexpr UINT16 kNavigationHelpString = 0x97;

// Box types: the buttons, and the alignment of the text in the high nibble.
inline constexpr UINT8 kMessageBoxOk = static_cast<UINT8>(MessageBoxButtons::Ok);
inline constexpr UINT8 kMessageBoxYesNo = static_cast<UINT8>(MessageBoxButtons::YesNo);
inline constexpr UINT8 kMessageBoxOkLeftAligned =
    kMessageBoxOk | (static_cast<UINT8>(TextAlignment::Left) << kMessageBoxAlignmentShift);
inline constexpr UINT8 kYesButton = 0;

// A prompt of two strings of the engine's own package.
MessageBoxPrompt EnginePrompt(EFI_STRING_ID title, EFI_STRING_ID text);
// Shows the box until a button is chosen; the button's index.
UINT8 ShowEngineMessageBox(EFI_STRING_ID title, EFI_STRING_ID text, UINT8 boxType);
