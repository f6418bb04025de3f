// Drawing into the current text screen buffer: strings at a cell, wrapped
// text, frames and blank rectangles. None of these flushes; the caller does
// once it has drawn all it wants shown.
#pragma once

#include "platform/uefi/base.h"

// The cells that the text takes on the screen, without colour sequences.
UINTN TextCellWidth(const CHAR16* text);

// Attribute 0 keeps the attributes that the cells already have. A text that
// passes the row's end goes on in the next row; nothing lands past the
// buffer's last cell.
void DrawStringAt(UINT32 column, UINT32 row, const CHAR16* text, UINT8 attribute);
void DrawWrappedText(UINT32 column, UINT32 row, UINTN width, UINTN maxLines, const CHAR16* text, UINT8 attribute);

void DrawBoxFrame(UINT32 column, UINT32 row, UINT32 width, UINT32 height);
// Blanks in `attribute`; never reaches the screen's last row or column.
void FillRectangle(UINT32 column, UINT32 row, UINT32 width, UINT32 height, UINT8 attribute);
