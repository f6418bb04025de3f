// Measuring and breaking UTF-16 runs for the text elements and for every
// widget that sizes itself to a text. Widths are summed as the kit draws:
// glyph advances plus the side-bearing kerning between neighbours, in 16.16.
#pragma once

#include <cstdint>
#include <string_view>

namespace gfx {
struct Paint;
}

// Width in whole pixels (truncated); 0 without a typeface.
int32_t MeasureTextWidth(std::u16string_view run, const gfx::Paint& paint);

// UTF-16 units of the next line when lines are cut at any character: up to
// and with the character whose width reaches `width`.
size_t CountCharsToWidth(std::u16string_view run, const gfx::Paint& paint, float width);

// UTF-16 units of the next line when lines break between words. A line ends
// at the first line feed (which it keeps), before the word that overflows,
// or, when its only word overflows, before the overflowing character; a
// line that overflows on a blank keeps the blanks that follow.
size_t BreakLineAtWord(std::u16string_view run, const gfx::Paint& paint, float width);

// Codes 1 to 32 are blanks to the line breaker.
constexpr bool IsTextBlank(char16_t c) { return c >= 1 && c <= 32; }
