/*
 * Console calls arrive through a protocol table, are routed to the object that owns the table, and
 * end up as changes to a grid of cells and a mode record. The client sees that same mode record
 * through the protocol, so cursor and attribute have a single copy. Text goes one character at a
 * time through Put, which moves the cursor and calls NewLine to step down or scroll. The grid's
 * size must match the current mode, so a mode change always rebuilds it through ClearScreen.
 */
#include "tests/firmware/text_output.h"

#include "platform/uefi/simple_text_in.h"

namespace {

struct TextMode {
  UINTN columns;
  UINTN rows;
};
// The index is the mode number: mode 1 is 80x50.
constexpr TextMode kModes[] = {{80, 25}, {80, 50}, {100, 31}};
constexpr UINTN kLargestAttribute = 0x7F;
constexpr UINT8 kStartAttribute = EfiTextAttribute(EFI_LIGHTGRAY, EFI_BLACK);

FakeTextOutput& Owner(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self) {
  // The cast works because the protocol is the first member of Bound, so both share one address.
  // It must stay first.
  return *reinterpret_cast<FakeTextOutput::Bound*>(self)->owner;
}

EFI_STATUS EFIAPI ResetThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, BOOLEAN) {
  // The attribute goes first, because ClearScreen fills the blank cells with the current one. The
  // mode is kept.
  IgnoreStatus(Owner(self).SetAttribute(kStartAttribute));
  return Owner(self).ClearScreen();
}
EFI_STATUS EFIAPI OutputStringThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const CHAR16* text) {
  return Owner(self).OutputString(text);
}
EFI_STATUS EFIAPI TestStringThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL*, const CHAR16* text) {
  return text == nullptr ? EFI_INVALID_PARAMETER : EFI_SUCCESS;
}
EFI_STATUS EFIAPI QueryModeThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN mode, UINTN* columns, UINTN* rows) {
  return Owner(self).QueryMode(mode, columns, rows);
}
EFI_STATUS EFIAPI SetModeThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN mode) { return Owner(self).SetMode(mode); }
EFI_STATUS EFIAPI SetAttributeThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN attribute) {
  return Owner(self).SetAttribute(attribute);
}
EFI_STATUS EFIAPI ClearScreenThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self) { return Owner(self).ClearScreen(); }
EFI_STATUS EFIAPI SetCursorThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, UINTN column, UINTN row) {
  return Owner(self).SetCursorPosition(column, row);
}
EFI_STATUS EFIAPI EnableCursorThunk(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, BOOLEAN visible) {
  return Owner(self).EnableCursor(visible != FALSE);
}

}  // namespace

FakeTextOutput::FakeTextOutput(FakeProtocols& protocols) {
  protocol_.protocol = {ResetThunk,        OutputStringThunk, TestStringThunk, QueryModeThunk,    SetModeThunk,
                        SetAttributeThunk, ClearScreenThunk,  SetCursorThunk,  EnableCursorThunk, &mode_};
  protocol_.owner = this;
  mode_.MaxMode = static_cast<INT32>(std::size(kModes));
  mode_.Attribute = kStartAttribute;
  mode_.CursorVisible = TRUE;
  // Comes after the attribute is set, since it allocates the grid and fills it with that
  // attribute.
  IgnoreStatus(SetMode(0));
  IgnoreStatus(protocols.InstallProtocolInterface(&handle_, &EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID, &protocol_));
}

UINTN FakeTextOutput::Columns() const { return kModes[mode_.Mode].columns; }
UINTN FakeTextOutput::Rows() const { return kModes[mode_.Mode].rows; }

std::u16string FakeTextOutput::Row(UINTN row) const {
  std::u16string text;
  for (UINTN column = 0; column < Columns(); ++column) text.push_back(At(column, row).character);
  return text;
}

// A line feed keeps the column; only a carriage return or a wrap goes back to column 0.
void FakeTextOutput::NewLine() {
  if (static_cast<UINTN>(mode_.CursorRow) + 1 < Rows()) {
    ++mode_.CursorRow;
    return;
  }
  // Scrolling drops the top row and adds a blank one at the end. In 80x25 the grid goes from 2000
  // cells to 1920 and back to 2000, while the cursor stays on row 24.
  cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(Columns()));
  cells_.resize(Columns() * Rows(), Cell{u' ', static_cast<UINT8>(mode_.Attribute)});
}

void FakeTextOutput::Put(CHAR16 character) {
  switch (character) {
    case CHAR_CARRIAGE_RETURN:
      mode_.CursorColumn = 0;
      return;
    case CHAR_LINEFEED:
      NewLine();
      return;
    case CHAR_BACKSPACE:
      // Backspace only moves the cursor: the cell keeps its character, and column 0 does not step
      // back to the row above.
      if (mode_.CursorColumn > 0) --mode_.CursorColumn;
      return;
    default:
      break;
  }
  // Cells are stored row by row: column 5 of row 2 in an 80-column mode is cell 2 * 80 + 5 = 165.
  cells_[mode_.CursorRow * Columns() + mode_.CursorColumn] = {character, static_cast<UINT8>(mode_.Attribute)};
  // The wrap happens as soon as the last column is filled. Eighty characters from the start of row
  // 0 leave the cursor on row 1, so a carriage return and line feed after them end on row 2, with
  // row 1 blank.
  if (static_cast<UINTN>(++mode_.CursorColumn) == Columns()) {
    mode_.CursorColumn = 0;
    NewLine();
  }
}

EFI_STATUS FakeTextOutput::OutputString(const CHAR16* text) {
  if (text == nullptr) return EFI_INVALID_PARAMETER;
  for (; *text != 0; ++text) Put(*text);
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextOutput::QueryMode(UINTN mode, UINTN* columns, UINTN* rows) const {
  if (columns == nullptr || rows == nullptr) return EFI_INVALID_PARAMETER;
  if (mode >= std::size(kModes)) return EFI_UNSUPPORTED;
  *columns = kModes[mode].columns;
  *rows = kModes[mode].rows;
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextOutput::SetMode(UINTN mode) {
  if (mode >= std::size(kModes)) return EFI_UNSUPPORTED;
  // The mode must change first, because ClearScreen takes the new grid size from it.
  mode_.Mode = static_cast<INT32>(mode);
  return ClearScreen();
}

EFI_STATUS FakeTextOutput::SetAttribute(UINTN attribute) {
  if (attribute > kLargestAttribute) return EFI_UNSUPPORTED;
  // Applies to cells written or blanked later; those on screen keep their own attribute.
  mode_.Attribute = static_cast<INT32>(attribute);
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextOutput::ClearScreen() {
  cells_.assign(Columns() * Rows(), Cell{u' ', static_cast<UINT8>(mode_.Attribute)});
  mode_.CursorColumn = 0;
  mode_.CursorRow = 0;
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextOutput::SetCursorPosition(UINTN column, UINTN row) {
  // Positions count from zero, so 80x25 accepts up to column 79, row 24. This bound keeps the
  // index in Put inside the grid.
  if (column >= Columns() || row >= Rows()) return EFI_UNSUPPORTED;
  mode_.CursorColumn = static_cast<INT32>(column);
  mode_.CursorRow = static_cast<INT32>(row);
  return EFI_SUCCESS;
}

EFI_STATUS FakeTextOutput::EnableCursor(bool visible) {
  mode_.CursorVisible = visible ? TRUE : FALSE;
  return EFI_SUCCESS;
}
