// One entry of a directory read, parsed from the file information that the
// file system hands out. Pure, so that listings can be fuzzed.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/uefi/simple_file_system.h"

struct DirectoryEntry {
  std::u16string_view Name;  // borrows the entry's bytes
  bool Directory;
  UINT64 FileSize;
  EFI_TIME ModificationTime;
};

// The entry in `info`, or nothing when it is shorter than the fixed part. A
// name without its NUL ends with the entry.
std::optional<DirectoryEntry> ParseDirectoryEntry(ByteSpan info);

// "." never; a directory always; a file when its name holds an extension.
bool KeepDirectoryEntry(const DirectoryEntry& entry, const CHAR16* extension, const CHAR16* otherExtension);
