#include "update/zip_entry.h"

std::expected<ZipLocalEntry, EFI_STATUS> ReadZipLocalEntry(ByteSpan archive) {
  ByteReader reader(archive);
  auto header = reader.Read<ZipLocalHeader>();
  if (!header) return std::unexpected(EFI_VOLUME_CORRUPTED);
  if (header->NameLength == 0 || header->NameLength > kMaxEntryNameLength) return std::unexpected(EFI_UNSUPPORTED);
  if (header->UncompressedSize > kMaxUnpackedImageSize) return std::unexpected(EFI_BAD_BUFFER_SIZE);
  auto name = reader.Take(header->NameLength);
  if (!name || !reader.Skip(header->ExtraLength)) return std::unexpected(EFI_VOLUME_CORRUPTED);
  auto data = reader.Take(header->CompressedSize);
  if (!data) return std::unexpected(EFI_VOLUME_CORRUPTED);
  return ZipLocalEntry{
      .Name = std::string_view(reinterpret_cast<const char*>(name->data()), name->size()),
      .Crc32 = header->Crc32,
      .UncompressedSize = header->UncompressedSize,
      .Data = *data,
  };
}
