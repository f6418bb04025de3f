// The update tool's current folder, "fsN:\dir\...\", in the 700-byte buffer
// that the tool keeps it in. It always ends with '\'. A change that would
// not fit leaves it as it was, so the tool stays in the folder it shows.
#pragma once

#include <string_view>

#include "platform/uefi/base.h"

inline constexpr UINTN kFlashPathChars = 350;

struct FlashToolPath {
  CHAR16 text[kFlashPathChars] = {};

  std::u16string_view View() const { return text; }
};

// "fsN:\" for volume N.
void SetDrivePath(FlashToolPath& path, UINT64 volume);
// Appends "name\"; false when the result would not fit or the name is empty
// or holds a '\'.
bool EnterFolder(FlashToolPath& path, std::u16string_view name);
// Drops the last folder; the drive's root stays as it is.
void LeaveFolder(FlashToolPath& path);
// The folder followed by the file name in `out`; false when it would not fit.
bool FilePathIn(const FlashToolPath& path, std::u16string_view name, CHAR16* out, UINTN outChars);

// The text as one line of the page shows it: whole when it has at most
// `keep` characters, else its first `head` characters, "..." and as much of
// its end as makes `keep`, so that a long folder or name keeps its end in
// sight instead of wrapping. `out` must hold `keep` + 1 characters.
void ShortenForLine(std::u16string_view text, UINTN head, UINTN keep, CHAR16* out);
