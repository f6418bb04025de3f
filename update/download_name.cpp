#include <algorithm>

#include "update/download.h"

constinit CHAR16 DownloadFileName[kEntryNameCapacity] = u"\\Download.zip";

namespace {

// C0 and C1 controls and DEL: a widened ASCII name may hold any byte.
bool IsControl(CHAR16 c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsPathCharacter(CHAR16 c) { return c == u'\\' || c == u'/' || c == u':'; }

}  // namespace

bool IsPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return std::ranges::none_of(name, [](CHAR16 c) { return IsControl(c) || IsPathCharacter(c); });
}
