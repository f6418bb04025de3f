// Strings, frames and rectangles in the current text screen buffer.
#include "textui/text_draw.h"

#include <algorithm>

#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/text_codes.h"
#include "textui/screen.h"
#include "textui/text_measure.h"

namespace {

// Indexed by the EFI colour number: black, blue, green, cyan, red,
// magenta, brown, light grey.
constexpr UINT8 kForegroundCodes[] = {30, 34, 32, 36, 31, 35, 33, 37};
constexpr UINT8 kBackgroundCodes[] = {40, 44, 42, 46, 41, 45, 43, 47};
constexpr UINT8 kIntensityBit = 0x08;

UINT8 ColorIndex(std::span<const UINT8> codes, UINT8 code) {
  const auto found = std::ranges::find(codes, code);
  return found == codes.end() ? 0 : static_cast<UINT8>(found - codes.begin());
}

// Every sequence starts again from the attribute of the call.
UINT8 AttributeAfter(const ColorEscape& escape, UINT8 base) {
  UINT8 attribute = base;
  if (escape.last != kAbsentColorField) {
    attribute = static_cast<UINT8>((attribute & 0x0F) | ColorIndex(kBackgroundCodes, escape.last) << 4);
  }
  if (escape.second != kAbsentColorField) {
    attribute = static_cast<UINT8>((attribute & 0xF0) | ColorIndex(kForegroundCodes, escape.second));
  }
  if (escape.first != kAbsentColorField) {
    attribute = static_cast<UINT8>((attribute & ~kIntensityBit) | (escape.first & 1) << 3);
  }
  return attribute;
}

UINTN ScreenCellCount() { return UINTN{ScreenColumns} * ScreenRows; }

void PutCell(UINTN cell, CHAR16 character) {
  if (cell < ScreenCellCount()) Screen.Current->Characters[cell] = character;
}

}  // namespace

void DrawStringAt(UINT32 column, UINT32 row, const CHAR16* text, UINT8 attribute) {
  if (text != nullptr) DrawTextAt(column, row, TextView(text), attribute);
}

void DrawTextAt(UINT32 column, UINT32 row, TextView view, UINT8 attribute) {
  if (row >= ScreenRows || Screen.Current == nullptr) return;
  const UINTN width = TextCellWidth(view);
  if (width == 0) return;
  TextScreenBuffer& screen = *Screen.Current;
  const UINTN start = static_cast<UINTN>(row) * ScreenColumns + column;
  const UINTN end = ScreenCellCount();
  if (attribute != 0) {
    for (UINTN cell = start; cell < std::min(start + width, end); ++cell) screen.Attributes[cell] = attribute;
  }
  UINT8 current = attribute;
  UINTN cell = start;
  for (UINTN i = 0; i < view.size() && cell < end;) {
    if (const UINTN escape = EscapeLength(view.substr(i)); escape != 0) {
      ColorEscape parsed{kAbsentColorField, kAbsentColorField, kAbsentColorField};
      if (ParseColorEscapeSequence(&view[i], parsed) != 0) current = AttributeAfter(parsed, attribute);
      i += escape;
      continue;
    }
    const CHAR16 character = view[i++];
    if (IsGlyphMarker(character)) continue;
    screen.Characters[cell] = character;
    if (current != 0) screen.Attributes[cell] = current;
    cell += IsWideGlyph(character) ? 2 : 1;
  }
}

void DrawStringAligned(UINT32 left, UINT32 right, UINT32 row, TextAlignment alignment, const CHAR16* text,
                       UINT8 attribute) {
  CHAR16* copy = DuplicateString(text);
  if (copy == nullptr) return;
  const UINTN width = TextCellWidth(TextView(copy));
  UINT32 start = left;
  if (width == 0) {
    IgnoreStatus(FreePoolAndClear(&copy));
    return;
  }
  if (alignment == TextAlignment::Right && width < right && right - width >= left) {
    start = static_cast<UINT32>(right - width);
  } else if (alignment == TextAlignment::Centre && right > left && width < right - left) {
    start = static_cast<UINT32>(left + (right - width - left) / 2);
  } else if (alignment == TextAlignment::Centre) {
    const UINTN keep = right > left ? right - left : 0;
    if (keep < StringLength(copy)) copy[keep] = u'\0';
  }
  DrawStringAt(start, row, copy, attribute);
  IgnoreStatus(FreePoolAndClear(&copy));
}

void DrawBoxFrame(UINT32 column, UINT32 row, UINT32 width, UINT32 height) {
  if (height == 0 || width < 2 || Screen.Current == nullptr) return;
  const auto rowStart = [column](UINT32 y) { return static_cast<UINTN>(y) * ScreenColumns + column; };
  const auto edge = [&](UINT32 y, CHAR16 leftCorner, CHAR16 rightCorner) {
    if (y >= ScreenRows) return;
    PutCell(rowStart(y), leftCorner);
    for (UINT32 x = 1; x + 1 < width; ++x) PutCell(rowStart(y) + x, u'─');
    PutCell(rowStart(y) + width - 1, rightCorner);
  };
  edge(row, u'┌', u'┐');
  for (UINT32 y = row + 1; y + 1 < row + height && y < ScreenRows; ++y) {
    PutCell(rowStart(y), u'│');
    PutCell(rowStart(y) + width - 1, u'│');
  }
  edge(row + height - 1, u'└', u'┘');
}

void DrawWindow(UINT32 column, UINT32 row, UINT32 width, UINT32 height, UINT8 attribute, bool frame, bool shadow) {
  if (shadow) FillRectangle(column + 2, row + 1, width, height, 0);
  FillRectangle(column, row, width, height, attribute);
  if (frame && width != 0) DrawBoxFrame(column, row, width, height);
}

void FillRectangle(UINT32 column, UINT32 row, UINT32 width, UINT32 height, UINT8 attribute) {
  if (column >= ScreenColumns || row >= ScreenRows || Screen.Current == nullptr) return;
  const UINT32 endRow = std::min(row + height, ScreenRows - 1);
  const UINT32 cells = std::min(width, ScreenColumns - column - 1);
  TextScreenBuffer& screen = *Screen.Current;
  for (UINT32 y = row; y < endRow; ++y) {
    const UINTN start = static_cast<UINTN>(y) * ScreenColumns + column;
    // A wide glyph just left of the rectangle loses its right half here.
    if (column > 0 && IsWideGlyph(Screen.Shadow->Characters[start - 1])) screen.Characters[start - 1] = kBlank;
    for (UINTN cell = start; cell < start + cells; ++cell) {
      screen.Characters[cell] = kBlank;
      screen.Attributes[cell] = attribute;
    }
  }
}

UINT8 ComputeDayOfWeek(const EFI_TIME& time) {
  const bool afterFebruary = time.Month > 2;
  const UINTN month = afterFebruary ? time.Month - 2u : time.Month + 10u;
  const UINTN year = afterFebruary ? time.Year : time.Year - 1u;
  const UINTN century = year / 100;
  const UINTN inCentury = year % 100;
  return static_cast<UINT8>((time.Day + (13 * month - 1) / 5 + inCentury + inCentury / 4 + century / 4 + 5 * century) %
                            7);
}
