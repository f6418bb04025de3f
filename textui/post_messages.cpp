// The POST message area: messages line by line below the logo.
#include "textui/post_messages.h"

#include <algorithm>

#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_measure.h"

constinit PostMessageAreaState PostMessageArea{.LeftColumn = 0,
                                               .TopRow = 0,
                                               .BottomRow = kWideScreenRows,
                                               .RightLimit = kWideScreenColumns,
                                               .CursorRow = 0,
                                               .CursorColumn = 0,
                                               .Ready = false};
constinit UINT8 PostAttribute = 0;

namespace {

// The last row that messages use: inside the area, the screen and the buffer.
UINT32 LastRow() {
  const UINT32 bufferRows = static_cast<UINT32>(kScreenCells / ScreenColumns);
  return std::min({PostMessageArea.BottomRow, ScreenRows - 1, bufferRows - 1});
}

UINTN CellIndex(UINT32 column, UINT32 row) { return static_cast<UINTN>(row) * ScreenColumns + column; }

void BlankRows(UINT32 first, UINT32 end) {
  TextScreenBuffer& screen = *Screen.Current;
  for (UINTN cell = CellIndex(0, first); cell < CellIndex(0, end); ++cell) {
    screen.Characters[cell] = kBlank;
    screen.Attributes[cell] = kDefaultTextAttribute;
  }
}

void MoveRows(UINT32 from, UINT32 to, UINT32 count) {
  TextScreenBuffer& screen = *Screen.Current;
  const UINTN cells = static_cast<UINTN>(count) * ScreenColumns;
  __builtin_memmove(&screen.Attributes[CellIndex(0, to)], &screen.Attributes[CellIndex(0, from)], cells);
  __builtin_memmove(&screen.Characters[CellIndex(0, to)], &screen.Characters[CellIndex(0, from)],
                    cells * sizeof(CHAR16));
}

// Where the next character goes while a message is written.
struct MessageCursor {
  UINT32 column;
  UINT32 row;
};

// Keeps the row on the screen by scrolling the area one line at a time.
void KeepRowInArea(MessageCursor& cursor) {
  if (cursor.row <= LastRow()) return;
  ScrollPostMessageArea();
  cursor.row = LastRow();
}

// Draws what fits of the piece; returns the characters taken.
UINTN DrawPiece(MessageCursor& cursor, TextView piece, UINT32 limit) {
  const UINTN room = limit > cursor.column ? limit - cursor.column : 0;
  UINTN fit = FittingChars(piece, room);
  // A glyph wider than a whole line still goes out, or nothing moves on.
  if (fit == 0 && cursor.column == 0) fit = 1;
  DrawTextAt(cursor.column, cursor.row, piece.substr(0, fit), PostAttribute);
  cursor.column += static_cast<UINT32>(TextCellWidth(piece.substr(0, fit)));
  return fit;
}

void NextLine(MessageCursor& cursor) {
  cursor.column = 0;
  ++cursor.row;
}

// Writes the text piece by piece; the cursor ends after its last character.
void WritePieces(MessageCursor& cursor, TextView text, UINT32 limit) {
  for (;;) {
    KeepRowInArea(cursor);
    const UINTN end = std::min(text.find_first_of(u"\r\n"), text.size());
    const UINTN taken = DrawPiece(cursor, text.substr(0, end), limit);
    text.remove_prefix(taken);
    if (taken < end) {
      NextLine(cursor);  // no room left on this line: wrap
      continue;
    }
    if (text.empty()) return;
    const bool lineFeed = text[0] == u'\n' || text.starts_with(u"\r\n");
    text.remove_prefix(text.starts_with(u"\r\n") ? 2 : 1);
    if (lineFeed) {
      NextLine(cursor);
    } else {
      cursor.column = 0;  // a lone CR writes the same row again
    }
  }
}

}  // namespace

EFI_STATUS WritePostMessage(const CHAR16* text, bool newLine) {
  if (text == nullptr || Screen.Current == nullptr) return EFI_SUCCESS;
  PostMessageAreaState& area = PostMessageArea;
  if (newLine && area.CursorRow > LastRow()) {
    ScrollPostMessageArea();
    area.CursorRow = LastRow();
    area.CursorColumn = area.LeftColumn;
  }
  const UINT32 limit = newLine ? std::min(area.RightLimit, ScreenColumns) : ScreenColumns;
  MessageCursor cursor{.column = area.CursorColumn, .row = area.CursorRow};
  WritePieces(cursor, TextView(text), limit);
  if (area.Ready) {
    MarkRowsDirty(area.TopRow, std::min(cursor.row, ScreenRows - 1));
    FlushScreenBuffer();
  }
  if (newLine) {
    area.CursorColumn = area.LeftColumn;
    area.CursorRow = std::min(cursor.row + 1, ScreenRows);
    return EFI_SUCCESS;
  }
  area.CursorColumn = cursor.column > ScreenColumns ? cursor.column % ScreenColumns : cursor.column;
  area.CursorRow = cursor.row;
  KeepRowInArea(cursor);
  area.CursorRow = cursor.row;
  return EFI_SUCCESS;
}

void ResetPostMessageArea() {
  PostMessageArea = {.LeftColumn = 0,
                     .TopRow = 0,
                     .BottomRow = kNarrowScreenRows,
                     .RightLimit = kNarrowScreenColumns,
                     .CursorRow = 0,
                     .CursorColumn = 0,
                     .Ready = false};
}

void ScrollPostMessageArea() {
  const PostMessageAreaState& area = PostMessageArea;
  const UINT32 last = LastRow();
  if (area.TopRow >= last || Screen.Current == nullptr) return;
  TextScreenBuffer& screen = *Screen.Current;
  const UINT32 right = std::min(area.RightLimit, ScreenColumns);
  for (UINT32 row = area.TopRow; row < last; ++row) {
    for (UINT32 column = area.LeftColumn; column < right; ++column) {
      screen.Attributes[CellIndex(column, row)] = screen.Attributes[CellIndex(column, row + 1)];
      screen.Characters[CellIndex(column, row)] = screen.Characters[CellIndex(column, row + 1)];
    }
  }
  for (UINT32 column = area.LeftColumn; column < right; ++column) screen.Characters[CellIndex(column, last)] = kBlank;
}

void SetPostMessageAreaTop(UINT32 rows) {
  PostMessageAreaState& area = PostMessageArea;
  if (Screen.Current == nullptr) return;
  if (!area.Ready) {
    // A logo as tall as the screen still leaves the last row for messages.
    const UINT32 top = std::min(rows, ScreenRows - 1);
    const UINT32 cursor = std::min(area.CursorRow, ScreenRows);
    const UINT32 written = cursor > area.TopRow ? cursor - area.TopRow : 0;
    area.BottomRow = std::min(area.BottomRow, ScreenRows);
    area.RightLimit = std::min(area.RightLimit, ScreenColumns);
    // The newest lines that fit below the logo stay; older ones are dropped.
    const UINT32 kept = std::min(written, LastRow() + 1 - std::min(top, LastRow() + 1));
    MoveRows(cursor - kept, top, kept);
    BlankRows(0, top);
    BlankRows(top + kept, std::max(cursor, top + kept));
    area.TopRow = top;
    area.CursorRow = top + kept;
  }
  area.Ready = true;
  if (area.CursorRow > area.TopRow) {
    MarkRowsDirty(area.TopRow, area.CursorRow - 1);
    FlushScreenBuffer();
  }
}
