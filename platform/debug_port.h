// The emulator's debug port (0xE9): every byte written there lands in the
// debug log that the emulator scenarios read. Progress lines of the board
// and fatal reports of the runtime go here; it needs no firmware table, so
// it works before and after everything else.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

inline constexpr UINT16 kDebugPort = 0xE9;

void DebugPortWrite(std::string_view text);
// Writes the text and a line end.
void DebugPortLine(std::string_view text);
// Writes a number in hexadecimal with a 0x prefix, without a line end.
void DebugPortHex(UINT64 value);
