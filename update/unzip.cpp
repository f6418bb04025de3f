#include <algorithm>

#include "update/download.h"
#include "update/inflate.h"
#include "update/zip_entry.h"

namespace {

// The standard CRC-32 of the produced bytes; the firmware's service refuses
// an empty buffer, whose CRC is 0.
EFI_STATUS ComputeCrc32(const UINT8* data, UINT64 size, UINT32& crc) {
  crc = 0;
  if (size == 0) return EFI_SUCCESS;
  return BootServices().CalculateCrc32(data, size, &crc);
}

// Widens the name; the header check has kept it within the buffer.
std::u16string_view CopyName(std::string_view name, CHAR16 (&to)[kEntryNameCapacity]) {
  const size_t length = std::min<size_t>(name.size(), kEntryNameCapacity - 1);
  for (size_t i = 0; i < length; ++i) to[i] = static_cast<UINT8>(name[i]);
  to[length] = u'\0';
  return {to, length};
}

// The whole name is checked, so that a NUL inside it cannot cut a hostile
// name down to a harmless-looking one.
void AdoptEntryName(HTTPInstance& instance, std::string_view name) {
  if (IsPlainFileName(CopyName(name, instance.outFileName))) {
    std::ranges::copy(instance.outFileName, DownloadFileName);
  } else {
    std::ranges::copy(kDefaultDownloadName, DownloadFileName);
  }
}

}  // namespace

EFI_STATUS UnzipDownloadedFile(HTTPInstance& instance) {
  if (!instance.zipRom) return EFI_NOT_READY;
  auto entry = ReadZipLocalEntry(ByteSpan(instance.zipRom.Get(), instance.zipRomSize));
  if (!entry) return entry.error();
  // At least one byte: an empty entry still gets an image buffer of its own.
  PoolPtr<UINT8> image(static_cast<UINT8*>(AllocatePoolBlock(std::max<UINT64>(entry->UncompressedSize, 1))));
  if (!image) return EFI_OUT_OF_RESOURCES;
  UINT64 produced = entry->UncompressedSize;
  UINT64 used = 0;
  if (InflateRaw(image.Get(), produced, entry->Data, used) != InflateResult::Done) return EFI_CRC_ERROR;
  UINT32 crc = 0;
  if (EFI_STATUS status = ComputeCrc32(image.Get(), produced, crc); EFI_ERROR(status)) return status;
  if (crc != entry->Crc32) return EFI_CRC_ERROR;
  instance.Rom = std::move(image);
  instance.RomSize = produced;
  AdoptEntryName(instance, entry->Name);
  return EFI_SUCCESS;
}
