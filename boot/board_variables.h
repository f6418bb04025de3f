// What the board functions share: the GUIDs of the board's variables and
// the small reads and deletes they make of them.
#pragma once

#include <optional>

#include "platform/uefi/system_table.h"

inline constexpr EFI_GUID kBoardSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
inline constexpr EFI_GUID kBoardItemControlGuid = {
    0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
inline constexpr EFI_GUID kBbsPopupVariableGuid = {
    0xB540A530, 0x6978, 0x4DA7, {0x91, 0xCB, 0x72, 0x07, 0xD7, 0x64, 0xD2, 0x62}};

// "SIBoardItemControl": 29 bytes of board choices for the setup pages.
inline constexpr UINTN kBoardItemControlSize = 29;
inline constexpr UINTN kKeepPostPromptByte = 7;

// Screens this large show the prompt as a picture rather than a text line.
inline constexpr UINT32 kHiResWidth = 3840;
inline constexpr UINT32 kHiResHeight = 2160;

// Byte `offset` of "SIBoardItemControl"; nothing when it cannot be read.
std::optional<UINT8> ReadBoardItemControlByte(UINTN offset);
// Whether the board wants the POST prompt left as drawn: yes when its
// choice says so or cannot be read.
bool BoardKeepsPostPrompt();
// Whether the screen is a high-resolution one; false without a screen.
bool IsHiResScreen();
// Whether `size` bytes of the variable can be read.
bool VariableReadable(const CHAR16* name, const EFI_GUID& guid, UINTN size);
void DeleteVariable(const CHAR16* name, const EFI_GUID& guid);
