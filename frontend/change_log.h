// The change review's list and the change log: every setting whose value
// differs from the value it had when setup opened, as one line "prompt
// [old]->[new]", and the log of saved changes kept in "BiosEventLog" as
// blocks of a time line and its change lines, each line ending in NUL.
#pragma once

#include <span>

#include "platform/owned.h"
#include "platform/uefi/base.h"

inline constexpr UINTN kChangeLineChars = 100;  // a line's buffer, its end mark included

// An owned list of owned lines.
class TextLines {
 public:
  TextLines() = default;
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  ~TextLines() { Clear(); }

  // False without memory; the line is dropped.
  bool Append(PoolPtr<CHAR16> line);
  bool Contains(const CHAR16* line) const;
  void Clear();
  UINTN Count() const { return count_; }
  const CHAR16* At(UINTN index) const { return lines_[index]; }

 private:
  CHAR16** lines_ = nullptr;
  UINTN count_ = 0;
  UINTN capacity_ = 0;
};

// The text of the log that the next save writes; it grows by one block for
// every review that found changes.
struct ChangeLogText {
  uint8_t* bytes = nullptr;
  UINTN size = 0;
};
extern constinit ChangeLogText PendingChangeLog;

// Compares every listed setting with the values at setup entry; appends a
// block to the pending log when a line was found.
void BuildChangeLines(TextLines& lines);
// Appends a block: the time line, then every line.
void AppendChangeLogBlock(const TextLines& lines);
// The log's lines; a line ends at its NUL or where the bytes end, whichever
// comes first, since the variable can be written by anyone.
void SplitChangeLog(std::span<const uint8_t> log, TextLines& lines);
// The lines of the log that the saves wrote; none when it cannot be read.
void ReadChangeLog(TextLines& lines);
// Text of an unsigned value of `width` bytes: hexadecimal digits without a
// prefix, or decimal, over the whole 64 bits.
PoolPtr<CHAR16> UnsignedValueText(UINT64 value, bool hexadecimal);
// Saves the settings, then the log; a refused or failed save writes no log,
// sets no flag and leaves setup open. False when it did not save.
bool SaveAndResetFromReview();
void ReleaseChangeLog();
