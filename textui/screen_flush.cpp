// The flush: the rows that differ from the shadow go to ConOut, in runs of
// one attribute. Long unchanged heads and tails of a run stay unsent, and
// the attribute and the cursor are set only where they change.
#include <algorithm>

#include "engine/memory.h"
#include "platform/services.h"
#include "platform/uefi/simple_text_out.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

// Runs up to this long are sent whole; past it, unchanged ends are skipped.
constexpr UINTN kShortRunCells = 10;
constexpr UINTN kNoAttribute = ~UINTN{0};

struct FlushState {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& out;
  CHAR16* line;
  UINTN attribute = kNoAttribute;  // last set during this flush
  UINTN expectedColumn = 0;        // where the console's cursor stands
  UINT32 expectedRow = 0;
};

const TextScreenBuffer& Now() { return *Screen.Current; }
const TextScreenBuffer& Shown() { return *Screen.Shadow; }

bool SameAttributes(UINTN first, UINTN end) {
  return CompareMem(&Now().Attributes[first], &Shown().Attributes[first], end - first) == 0;
}
bool SameCharacters(UINTN first, UINTN end) {
  return CompareMem(&Now().Characters[first], &Shown().Characters[first], (end - first) * sizeof(CHAR16)) == 0;
}

UINTN RunEnd(UINTN start, UINTN end) {
  UINTN cell = start + 1;
  while (cell < end && Now().Attributes[cell] == Now().Attributes[start]) ++cell;
  return cell;
}

UINTN CharacterCells(UINTN cell) { return IsWideGlyph(Now().Characters[cell]) ? 2 : 1; }

// A wide glyph that was there before covers the next cell too: the cell
// after the last changed one must go out again, or half the old glyph stays.
UINTN WidenForOldGlyph(UINTN last, UINTN runEnd) {
  const bool wideNow = IsWideGlyph(Now().Characters[last]);
  const bool coveredOld = wideNow ? last + 1 < kScreenCells && IsWideGlyph(Shown().Characters[last + 1])
                                  : IsWideGlyph(Shown().Characters[last]);
  if (!coveredOld) return last;
  const UINTN next = last + CharacterCells(last);
  return next < runEnd ? next : last;
}

void SendRun(FlushState& state, UINTN start, UINTN end, UINTN rowStart, UINT32 row) {
  UINTN length = 0;
  for (UINTN cell = start; cell < end; cell += CharacterCells(cell)) state.line[length++] = Now().Characters[cell];
  state.line[length] = u'\0';
  const UINTN attribute = Now().Attributes[start];
  if (attribute != state.attribute) {
    IgnoreStatus(state.out.SetAttribute(&state.out, attribute));
    state.attribute = attribute;
  }
  const UINTN column = start - rowStart;
  if (column != state.expectedColumn || row != state.expectedRow || (column == 0 && row == 0)) {
    IgnoreStatus(state.out.SetCursorPosition(&state.out, column, row));
  }
  IgnoreStatus(state.out.OutputString(&state.out, state.line));
  state.expectedColumn = column + (end - start);
  state.expectedRow = row;
  if (state.expectedColumn >= ScreenColumns) {
    state.expectedColumn = 0;
    state.expectedRow = row + 1;
  }
}

// Sends or skips the run that starts at `start`; returns where the walk
// goes on.
UINTN FlushRun(FlushState& state, UINTN start, UINTN rowEnd, UINTN rowStart, UINT32 row) {
  UINTN end = RunEnd(start, rowEnd);
  if (end - start > kShortRunCells && SameAttributes(start, end)) {
    if (SameCharacters(start, end)) return end;
    UINTN first = start;
    while (Now().Characters[first] == Shown().Characters[first]) ++first;
    UINTN last = end - 1;
    while (Now().Characters[last] == Shown().Characters[last]) --last;
    last = WidenForOldGlyph(last, end);
    if (first - start > kShortRunCells) return first;
    if (end - last > kShortRunCells) end = std::min(end, last + CharacterCells(last));
  }
  SendRun(state, start, end, rowStart, row);
  return end;
}

void FlushRow(FlushState& state, UINT32 row) {
  const UINTN rowStart = static_cast<UINTN>(row) * ScreenColumns;
  // The bottom-right cell is never written: a console scrolls when its
  // last cell is filled.
  const UINTN rowEnd = std::min<UINTN>(rowStart + ScreenColumns, UINTN{ScreenColumns} * ScreenRows - 1);
  const UINTN fullEnd = rowStart + ScreenColumns;
  if (SameAttributes(rowStart, fullEnd) && SameCharacters(rowStart, fullEnd)) return;
  IgnoreStatus(state.out.EnableCursor(&state.out, false));
  IgnoreStatus(state.out.SetCursorPosition(&state.out, 0, row));
  state.expectedColumn = 0;
  state.expectedRow = row;
  for (UINTN cell = rowStart; cell < rowEnd;) cell = FlushRun(state, cell, rowEnd, rowStart, row);
}

void CopyRowsToShadow(UINT32 first, UINT32 last) {
  const UINTN from = static_cast<UINTN>(first) * ScreenColumns;
  const UINTN cells = static_cast<UINTN>(last - first + 1) * ScreenColumns;
  __builtin_memcpy(&Screen.Shadow->Attributes[from], &Now().Attributes[from], cells);
  __builtin_memcpy(&Screen.Shadow->Characters[from], &Now().Characters[from], cells * sizeof(CHAR16));
}

}  // namespace

void FlushScreenBuffer() {
  RowRange range = DirtyRowRange;
  if (range.First == kNoDirtyRow || range.Last == kNoDirtyRow) return;
  if (LibraryServices.SystemTable == nullptr || SystemTable().ConOut == nullptr) return;
  if (Screen.Current == nullptr || Screen.Shadow == nullptr) return;
  if (range.Last < range.First) std::swap(range.First, range.Last);
  if (range.First >= ScreenRows) return;
  range.Last = std::min(range.Last, ScreenRows - 1);
  auto* line = static_cast<CHAR16*>(EngineAllocatePool((ScreenColumns + 1) * sizeof(CHAR16)));
  if (line == nullptr) {
    FlushScreenBufferByCell(range.First, range.Last);
    return;
  }
  FlushState state{.out = *SystemTable().ConOut, .line = line};
  for (UINT32 row = range.First; row <= range.Last; ++row) FlushRow(state, row);
  CopyRowsToShadow(range.First, range.Last);
  DirtyRowRange = {.First = kNoDirtyRow, .Last = kNoDirtyRow};
  IgnoreStatus(FreePoolAndClear(&line));
}

void FlushScreenBufferByCell(UINT32 first, UINT32 last) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& out = *SystemTable().ConOut;
  IgnoreStatus(out.SetCursorPosition(&out, 0, first));
  UINTN attribute = kNoAttribute;
  const UINTN end = std::min<UINTN>((static_cast<UINTN>(last) + 1) * ScreenColumns, kScreenCells);
  for (UINTN cell = static_cast<UINTN>(first) * ScreenColumns; cell < end; ++cell) {
    if (Now().Attributes[cell] != attribute) {
      attribute = Now().Attributes[cell];
      IgnoreStatus(out.SetAttribute(&out, attribute));
    }
    const CHAR16 one[] = {Now().Characters[cell], u'\0'};
    IgnoreStatus(out.OutputString(&out, one));
  }
}
