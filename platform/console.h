// The console resets that the boot manager, the engine and the update tool
// share: a plain cleared screen before an image runs or after setup ends,
// and input emptied of keys that were meant for the screen before.
#pragma once

#include "platform/uefi/base.h"

// White on black, the screen that a launched image or the next stage of
// POST expects to start from.
inline constexpr UINTN kPlainConsoleAttribute = 0x0F;

enum class ConsoleReset : UINT8 { Keep, First };

// Clears the console output to the plain attribute with the cursor hidden;
// `ConsoleReset::First` resets the output device before, as before handing
// the screen to another image. Nothing happens without a console.
void ClearConsoleOutput(ConsoleReset reset);
// Drops the keys waiting on the console input; `extended` asks the device
// for its extended check as well.
void ResetConsoleInput(bool extended);
