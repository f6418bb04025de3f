// The current folder of the update tool.
#include "update/flash_path.h"

#include <algorithm>

#include "engine/format.h"

namespace {

constexpr CHAR16 kSeparator = u'\\';

// Copies `parts` one after another into `out` with a terminator; false,
// and `out` unchanged, when they do not fit.
bool Join(std::initializer_list<std::u16string_view> parts, CHAR16* out, UINTN outChars) {
  UINTN length = 0;
  for (const std::u16string_view part : parts) length += part.size();
  if (out == nullptr || length >= outChars) return false;
  CHAR16* at = out;
  for (const std::u16string_view part : parts) at = std::ranges::copy(part, at).out;
  *at = 0;
  return true;
}

}  // namespace

void SetDrivePath(FlashToolPath& path, UINT64 volume) { FormatString(path.text, kFlashPathChars, u"fs%ld:\\", volume); }

bool EnterFolder(FlashToolPath& path, std::u16string_view name) {
  if (name.empty() || name.find(kSeparator) != std::u16string_view::npos) return false;
  CHAR16 joined[kFlashPathChars];
  if (!Join({path.View(), name, u"\\"}, joined, kFlashPathChars)) return false;
  std::ranges::copy(joined, path.text);
  return true;
}

void LeaveFolder(FlashToolPath& path) {
  const std::u16string_view text = path.View();
  if (text.size() < 2) return;
  // The separator before the last folder's name; the drive's own ends the walk.
  const UINTN before = text.find_last_of(kSeparator, text.size() - 2);
  if (before == std::u16string_view::npos) return;
  path.text[before + 1] = 0;
}

bool FilePathIn(const FlashToolPath& path, std::u16string_view name, CHAR16* out, UINTN outChars) {
  if (name.empty()) return false;
  return Join({path.View(), name}, out, outChars);
}

void ShortenForLine(std::u16string_view text, UINTN head, UINTN keep, CHAR16* out) {
  constexpr std::u16string_view kCut = u"...";
  if (text.size() <= keep || keep < head + kCut.size()) {
    const std::u16string_view shown = text.substr(0, keep);
    *std::ranges::copy(shown, out).out = 0;
    return;
  }
  const UINTN tail = keep - head - kCut.size();
  CHAR16* at = std::ranges::copy(text.substr(0, head), out).out;
  at = std::ranges::copy(kCut, at).out;
  *std::ranges::copy(text.substr(text.size() - tail), at).out = 0;
}
