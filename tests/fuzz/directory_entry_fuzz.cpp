// Any run of directory entries, split by a length byte before each: parsing
// stays inside the entry and a name never reaches past it.
#include <cstdlib>
#include <vector>

#include "frontend/directory_entry.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader input(data, size);
  while (auto length = input.Read<UINT8>()) {
    auto chunk = input.Take(std::min<UINTN>(*length * 2u, input.Remaining()));
    // Entries arrive in pool blocks; copy into an aligned one as the file system would.
    std::vector<UINT64> aligned((chunk->size() + 7) / 8);
    __builtin_memcpy(aligned.data(), chunk->data(), chunk->size());
    const ByteSpan info(reinterpret_cast<const UINT8*>(aligned.data()), chunk->size());
    const std::optional<DirectoryEntry> entry = ParseDirectoryEntry(info);
    Check(entry.has_value() == (info.size() >= sizeof(EFI_FILE_INFO_HEADER)));
    if (!entry) continue;
    const auto* name = reinterpret_cast<const UINT8*>(entry->Name.data());
    Check(name >= info.data() + sizeof(EFI_FILE_INFO_HEADER));
    Check(name + entry->Name.size() * sizeof(CHAR16) <= info.data() + info.size());
    if (KeepDirectoryEntry(*entry, u".cap", u".CAP")) Check(entry->Name != u".");
  }
  return 0;
}
