// Small conversions of display text: the colour sequences that strings may
// carry, and the number parsing and two-digit formatting of the text-mode
// browser's date and time fields.
#pragma once

#include "platform/uefi/base.h"

// ESC "[" intensity ";" foreground ";" background "m", with the ANSI codes
// 30-37 and 40-47.
struct ColorEscape {
  UINT8 first = 0;
  UINT8 second = 0;
  UINT8 last = 0;
};

inline constexpr CHAR16 kEscape = 0x1B;

// Parses the colour sequence at the start of `text` into `out` and returns
// the index of its closing "m" (the sequence's length without the "m"), or
// 0 when the text does not start with a complete sequence. "ESC[m" returns
// 2 and sets nothing.
UINTN ParseColorEscapeSequence(const CHAR16* text, ColorEscape& out);

// Base 10 and 16 read unsigned digits up to the first other character;
// base 32 reads a signed decimal. Any other base yields 0.
INT64 StringToNumber(const CHAR16* text, UINT32 base);

// Writes "%d" for numbers above 9, else "0%d", into `buffer` (10 characters).
CHAR16* FormatTwoDigits(UINT64 number, CHAR16* buffer);
