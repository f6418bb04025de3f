// The first entry of a ZIP archive, read from its local header. A release
// file holds one entry, the firmware image, compressed with DEFLATE; the
// central directory and any further entries are not needed to unpack it.
#pragma once

#include <cstddef>
#include <expected>
#include <string_view>

#include "platform/bytes.h"

#pragma pack(push, 1)
struct ZipLocalHeader {
  UINT32 Signature;
  UINT16 VersionNeeded;
  UINT16 Flags;
  UINT16 Method;
  UINT32 ModifiedTimeDate;
  UINT32 Crc32;  // of the uncompressed data
  UINT32 CompressedSize;
  UINT32 UncompressedSize;
  UINT16 NameLength;   // the ASCII name follows the header
  UINT16 ExtraLength;  // then the extra field, then the data
};
#pragma pack(pop)
static_assert(sizeof(ZipLocalHeader) == 30);
static_assert(offsetof(ZipLocalHeader, Crc32) == 14);
static_assert(offsetof(ZipLocalHeader, NameLength) == 26);

// The longest entry name kept; the name becomes a file name on USB sticks.
inline constexpr UINTN kMaxEntryNameLength = 127;

// No flash part of the boards served is larger than 64 MiB; an entry that
// claims more is not a firmware image, and its size is not allocated.
inline constexpr UINT64 kMaxUnpackedImageSize = UINT64{64} << 20;

struct ZipLocalEntry {
  std::string_view Name;
  UINT32 Crc32 = 0;
  UINT32 UncompressedSize = 0;
  ByteSpan Data;  // the DEFLATE stream, inside the archive
};

// Reads the first local header. Fails with EFI_VOLUME_CORRUPTED when the
// header, name, extra field or data run past the archive, EFI_UNSUPPORTED for
// an empty name or one longer than kMaxEntryNameLength, and
// EFI_BAD_BUFFER_SIZE for an uncompressed size over kMaxUnpackedImageSize.
std::expected<ZipLocalEntry, EFI_STATUS> ReadZipLocalEntry(ByteSpan archive);
