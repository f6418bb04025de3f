// How much room text takes on the text screen: glyph widths from the HII
// font, colour sequences and glyph markers taking none.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

using TextView = std::u16string_view;

// A part of a colour sequence that the sequence does not give.
inline constexpr UINT8 kAbsentColorField = 255;

constexpr bool IsGlyphMarker(CHAR16 character) { return character == 0xFFF0 || character == 0xFFF1; }
// The characters of the colour sequence that starts the text, through its
// "m"; 2 for an introducer not followed by a complete sequence, so that a
// malformed one is passed over; 0 when no sequence starts here.
UINTN EscapeLength(TextView text);
// The cells the text takes.
UINTN TextCellWidth(TextView text);
// The leading characters whose cells add up to at most `cells`; colour
// sequences and markers take no room and are counted in.
UINTN FittingChars(TextView text, UINTN cells);
