#include "gui/files/volume_files.h"

#include "platform/services.h"
#include "platform/uefi/loaded_image.h"

namespace {

constexpr size_t kMaxVolumeNumber = 100000;

bool IsDigit(CHAR16 c) { return c >= u'0' && c <= u'9'; }

}  // namespace

OpenVolumeFile& OpenVolumeFile::operator=(OpenVolumeFile&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

void OpenVolumeFile::Close() {
  if (EFI_FILE_PROTOCOL* file = std::exchange(file_, nullptr)) IgnoreStatus(file->Close(file));
}

FileSystemList ListFileSystems() {
  FileSystemList list{HandleBuffer::Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID), std::nullopt};
  if (LibraryServices.ImageHandle == nullptr) return list;
  const auto* image =
      HandleProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(LibraryServices.ImageHandle, EFI_LOADED_IMAGE_PROTOCOL_GUID);
  if (image == nullptr) return list;
  const std::span<EFI_HANDLE> handles = list.handles.Handles();
  for (size_t i = 0; i < handles.size(); ++i) {
    if (handles[i] == image->DeviceHandle) list.own = i;
  }
  return list;
}

std::optional<ParsedVolumePath> ParseVolumePath(std::u16string_view name) {
  if (name.size() < 2 || (name[0] != u'f' && name[0] != u'F') || (name[1] != u's' && name[1] != u'S')) {
    return std::nullopt;
  }
  size_t at = 2;
  size_t volume = 0;
  for (; at < name.size() && IsDigit(name[at]) && volume < kMaxVolumeNumber; ++at) {
    volume = volume * 10 + (name[at] - u'0');
  }
  if (at == 2 || at + 2 >= name.size() || name[at] != u':' || name[at + 1] != u'\\') return std::nullopt;
  return ParsedVolumePath{volume, name.substr(at + 1)};
}

OpenVolumeFile OpenVolumePath(const FileSystemList& list, std::u16string_view name, UINT64 mode) {
  const auto parsed = ParseVolumePath(name);
  const std::span<EFI_HANDLE> handles = list.handles.Handles();
  if (!parsed || parsed->volume >= handles.size()) return {};
  auto* fs =
      HandleProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handles[parsed->volume], EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  EFI_FILE_PROTOCOL* root = nullptr;
  if (fs == nullptr || EFI_ERROR(fs->OpenVolume(fs, &root))) return {};
  OpenVolumeFile root_file(root);
  // The path on the volume, terminated, in a block sized to it.
  PoolPtr<CHAR16> path = AllocateZeroed<CHAR16>(parsed->path.size() + 1);
  if (!path) return {};
  for (size_t i = 0; i < parsed->path.size(); ++i) path.Get()[i] = parsed->path[i];
  EFI_FILE_PROTOCOL* file = nullptr;
  if (EFI_ERROR(root->Open(root, &file, path.Get(), mode, 0))) return {};
  return OpenVolumeFile(file);
}

std::optional<UINT64> VolumeFileSize(EFI_FILE_PROTOCOL* file) {
  UINTN size = 0;
  if (file->GetInfo(file, &EFI_FILE_INFO_GUID, &size, nullptr) != EFI_BUFFER_TOO_SMALL ||
      size < sizeof(EFI_FILE_INFO_HEADER)) {
    return std::nullopt;
  }
  PoolPtr<UINT8> info = AllocateZeroed<UINT8>(size);
  if (!info || EFI_ERROR(file->GetInfo(file, &EFI_FILE_INFO_GUID, &size, info.Get()))) return std::nullopt;
  EFI_FILE_INFO_HEADER header;
  __builtin_memcpy(&header, info.Get(), sizeof header);
  return header.FileSize;
}
