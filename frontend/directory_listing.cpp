// Directory listings for the update tool's file browser: directories always,
// files only when their names carry one of the wanted extensions.
#include "engine/memory.h"
#include "frontend/directory_entry.h"
#include "frontend/usb_files.h"
#include "platform/owned.h"

namespace {

// A file system that asks for more than this for one entry is not believed.
constexpr UINTN kMaxFileInfoSize = 0x10000;

bool Contains(std::u16string_view name, const CHAR16* part) {
  return part != nullptr && *part != 0 && name.find(part) != std::u16string_view::npos;
}

template <typename T>
bool Grow(T*& array, UINT64 count, UINT64 capacity) {
  void* grown = ReallocateBuffer(array, sizeof(T) * count, sizeof(T) * capacity);
  if (grown == nullptr) return false;
  array = static_cast<T*>(grown);
  return true;
}

bool Reserve(DirectoryListing& listing, UINT64& capacity) {
  if (listing.EntryCount < capacity) return true;
  const UINT64 wanted = capacity == 0 ? 16 : capacity * 2;
  const UINT64 count = listing.EntryCount;
  if (!Grow(listing.Names, count, wanted) || !Grow(listing.DirectoryFlags, count, wanted) ||
      !Grow(listing.FileSizes, count, wanted) || !Grow(listing.ModificationTimes, count, wanted)) {
    return false;
  }
  capacity = wanted;
  return true;
}

bool Append(DirectoryListing& listing, UINT64& capacity, const DirectoryEntry& entry) {
  if (!Reserve(listing, capacity)) return false;
  CHAR16* name = static_cast<CHAR16*>(EngineAllocateZeroPool((entry.Name.size() + 1) * sizeof(CHAR16)));
  if (name == nullptr) return false;
  __builtin_memcpy(name, entry.Name.data(), entry.Name.size() * sizeof(CHAR16));
  const UINT64 at = listing.EntryCount++;
  listing.Names[at] = name;
  listing.DirectoryFlags[at] = entry.Directory ? 1 : 0;
  listing.FileSizes[at] = entry.Directory ? 0 : entry.FileSize;
  listing.ModificationTimes[at] = entry.ModificationTime;
  return true;
}

// Reads the next entry; an empty span ends the listing.
ByteSpan ReadEntry(EFI_FILE_PROTOCOL* directory, PoolPtr<UINT8>& buffer, UINTN& capacity) {
  UINTN size = capacity;
  EFI_STATUS status = directory->Read(directory, &size, buffer.Get());
  if ((status == EFI_BUFFER_TOO_SMALL || (!EFI_ERROR(status) && size > capacity)) && size <= kMaxFileInfoSize) {
    buffer.Reset(static_cast<UINT8*>(AllocatePoolBlock(size)));
    capacity = buffer ? size : 0;
    if (!buffer) return {};
    status = directory->Read(directory, &size, buffer.Get());
  }
  if (EFI_ERROR(status) || size == 0 || size > capacity) return {};
  return {buffer.Get(), size};
}

}  // namespace

std::optional<DirectoryEntry> ParseDirectoryEntry(ByteSpan info) {
  ByteReader reader(info);
  auto header = reader.Read<EFI_FILE_INFO_HEADER>();
  if (!header) return std::nullopt;
  const UINTN characters = reader.Remaining() / sizeof(CHAR16);
  const auto* name = reinterpret_cast<const CHAR16*>(reader.Rest().data());
  UINTN length = 0;
  // The name ends at its NUL or at the end of the entry, whichever is first.
  while (length < characters && ReadAt<CHAR16>(reader.Rest(), length * sizeof(CHAR16)).value() != 0) ++length;
  return DirectoryEntry{.Name = std::u16string_view(name, length),
                        .Directory = (header->Attribute & EFI_FILE_DIRECTORY) != 0,
                        .FileSize = header->FileSize,
                        .ModificationTime = header->ModificationTime};
}

bool KeepDirectoryEntry(const DirectoryEntry& entry, const CHAR16* extension, const CHAR16* otherExtension) {
  if (entry.Name == u".") return false;
  if (entry.Directory) return true;
  return Contains(entry.Name, extension) || Contains(entry.Name, otherExtension);
}

DirectoryListing* ListDirectory(const VolumeList& list, const CHAR16* path, const CHAR16* extension,
                                const CHAR16* otherExtension, UINTN extensionCount) {
  EFI_FILE_PROTOCOL* directory = OpenVolumeFile(list, path, EFI_FILE_MODE_READ);
  if (directory == nullptr) return nullptr;
  auto* listing = static_cast<DirectoryListing*>(EngineAllocateZeroPool(sizeof(DirectoryListing)));
  UINTN capacity = kDefaultFileInfoSize;
  PoolPtr<UINT8> buffer(static_cast<UINT8*>(AllocatePoolBlock(capacity)));
  UINT64 slots = 0;
  while (listing != nullptr && buffer) {
    const ByteSpan info = ReadEntry(directory, buffer, capacity);
    const std::optional<DirectoryEntry> entry = ParseDirectoryEntry(info);
    if (!entry) break;
    const bool keep = KeepDirectoryEntry(*entry, extension, extensionCount > 1 ? otherExtension : nullptr);
    if (keep && !Append(*listing, slots, *entry)) break;
  }
  IgnoreStatus(directory->Close(directory));
  return listing;
}

void FreeDirectoryListing(DirectoryListing* listing) {
  if (listing == nullptr) return;
  for (UINT64 i = 0; i < listing->EntryCount; ++i) FreePoolBlock(listing->Names[i]);
  FreePoolBlock(listing->Names);
  FreePoolBlock(listing->DirectoryFlags);
  FreePoolBlock(listing->FileSizes);
  FreePoolBlock(listing->ModificationTimes);
  FreePoolBlock(listing);
}
