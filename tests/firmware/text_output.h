// A text console that keeps its screen as a grid of cells (character and
// attribute) with a cursor, so that tests read what is shown. Modes are
// 80x25, 80x50 and 100x31; text wraps at the right edge and scrolls at the
// bottom as a real console does.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/simple_text_out.h"
#include "tests/firmware/protocols.h"

class FakeTextOutput {
 public:
  struct Cell {
    CHAR16 character;
    UINT8 attribute;
  };

  explicit FakeTextOutput(FakeProtocols& protocols);
  FakeTextOutput(const FakeTextOutput&) = delete;
  FakeTextOutput& operator=(const FakeTextOutput&) = delete;

  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* Protocol() { return &protocol_.protocol; }
  EFI_HANDLE Handle() const { return handle_; }
  UINTN Columns() const;
  UINTN Rows() const;
  const Cell& At(UINTN column, UINTN row) const { return cells_[row * Columns() + column]; }
  // The row as UTF-16, trailing blanks kept.
  std::u16string Row(UINTN row) const;
  const SIMPLE_TEXT_OUTPUT_MODE& Mode() const { return mode_; }

  struct Bound {
    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL protocol;
    FakeTextOutput* owner;
  };

  EFI_STATUS OutputString(const CHAR16* text);
  EFI_STATUS QueryMode(UINTN mode, UINTN* columns, UINTN* rows) const;
  EFI_STATUS SetMode(UINTN mode);
  EFI_STATUS SetAttribute(UINTN attribute);
  EFI_STATUS ClearScreen();
  EFI_STATUS SetCursorPosition(UINTN column, UINTN row);
  EFI_STATUS EnableCursor(bool visible);

 private:
  void Put(CHAR16 character);
  void NewLine();

  Bound protocol_{};
  SIMPLE_TEXT_OUTPUT_MODE mode_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<Cell> cells_;
};
