// Drawing into the current text screen buffer: strings at a cell, aligned
// and wrapped text, frames, windows and blank rectangles. The text may hold
// two-cell (wide) glyphs and colour sequences. None of these flushes; the
// caller does once it has drawn all it wants shown.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

// U+FFF0 and U+FFF1 switch the HII font between narrow and wide glyphs;
// they take no cell.
inline constexpr CHAR16 kNarrowGlyphMarker = 0xFFF0;
inline constexpr CHAR16 kWideGlyphMarker = 0xFFF1;

bool IsWideGlyph(CHAR16 character);
// The cells that the text takes on the screen, without colour sequences.
UINTN TextCellWidth(const CHAR16* text);
// The number of leading characters whose cells add up to at most `cells`.
UINT16 CharsFittingWidth(const CHAR16* text, UINTN cells);

// Attribute 0 keeps the attributes that the cells already have. A text that
// passes the row's end goes on in the next row; nothing lands past the
// buffer's last cell.
void DrawStringAt(UINT32 column, UINT32 row, const CHAR16* text, UINT8 attribute);
// The same for a piece of a longer text.
void DrawTextAt(UINT32 column, UINT32 row, std::u16string_view text, UINT8 attribute);

enum class TextAlignment : UINT8 { Centre = 0, Left = 1, Right = 2 };
void DrawStringAligned(UINT32 left, UINT32 right, UINT32 row, TextAlignment alignment, const CHAR16* text,
                       UINT8 attribute);

// The text in lines of at most `width` cells, each ended by LF, with the
// colour in force carried into the lines that follow. The caller frees it;
// NULL when pool is exhausted.
CHAR16* WrapTextToWidth(const CHAR16* text, UINTN width, UINTN* lineCount);
void DrawWrappedText(UINT32 column, UINT32 row, UINTN width, UINTN maxLines, const CHAR16* text, UINT8 attribute);

// Room for one colour sequence and its terminator.
inline constexpr UINTN kColorCarryChars = 12;
// The last colour sequence of the line into `carry`, zero-filled behind it;
// carry is left alone when the line has none.
void CopyLastColorEscape(const CHAR16* line, CHAR16 (&carry)[kColorCarryChars]);
// A new copy without colour sequences, nor their written-out form "\x1b[";
// NULL for NULL or when pool is exhausted.
CHAR16* StripColorEscapes(const CHAR16* text);

void DrawBoxFrame(UINT32 column, UINT32 row, UINT32 width, UINT32 height);
void DrawWindow(UINT32 column, UINT32 row, UINT32 width, UINT32 height, UINT8 attribute, bool frame, bool shadow);
// Blanks in `attribute`; never reaches the screen's last row or column.
void FillRectangle(UINT32 column, UINT32 row, UINT32 width, UINT32 height, UINT8 attribute);

// 0 for Sunday.
UINT8 ComputeDayOfWeek(const EFI_TIME& time);
