#include "update/net/usb_copy.h"

#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/simple_file_system.h"
#include "update/download.h"

namespace {

struct NodeKind {
  UINT8 Type;
  UINT8 SubType;
};
constexpr NodeKind kStickPrefix[] = {
    {ACPI_DEVICE_PATH, ACPI_DP}, {HARDWARE_DEVICE_PATH, HW_PCI_DP}, {MESSAGING_DEVICE_PATH, MSG_USB_DP}};
// A node of the prefix is small; this bounds the bytes taken from the
// firmware's device path before its nodes are read.
constexpr UINTN kPrefixBytesLimit = 256;

// The bytes of the path's first nodes, up to the end node or the limit.
ByteSpan PrefixOf(const UINT8* path) {
  UINTN size = 0;
  for (UINTN node = 0; node < std::size(kStickPrefix); ++node) {
    const auto header = ByteReader(path + size, sizeof(EFI_DEVICE_PATH_PROTOCOL)).Read<EFI_DEVICE_PATH_PROTOCOL>();
    if (!header) break;
    const UINTN length = header->Length[0] | (header->Length[1] << 8);
    if (header->Type == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL) ||
        size + length > kPrefixBytesLimit) {
      break;
    }
    size += length;
  }
  return ByteSpan(path, size);
}

class OpenFile {
 public:
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (file_ != nullptr) IgnoreStatus(file_->Close(file_));
  }
  EFI_FILE_PROTOCOL** OutParam() { return &file_; }
  EFI_FILE_PROTOCOL* operator->() const { return file_; }
  EFI_FILE_PROTOCOL* Get() const { return file_; }

 private:
  EFI_FILE_PROTOCOL* file_ = nullptr;
};

// Cuts the file to `size`, so that a longer file of the same name keeps no
// old tail behind the copy.
EFI_STATUS Truncate(EFI_FILE_PROTOCOL* file, UINT64 size) {
  UINTN infoSize = 0;
  EFI_STATUS status = file->GetInfo(file, &EFI_FILE_INFO_GUID, &infoSize, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return EFI_ERROR(status) ? status : EFI_DEVICE_ERROR;
  auto info = AllocateZeroed<UINT8>(infoSize);
  if (!info) return EFI_OUT_OF_RESOURCES;
  status = file->GetInfo(file, &EFI_FILE_INFO_GUID, &infoSize, info.Get());
  if (EFI_ERROR(status) || infoSize < sizeof(EFI_FILE_INFO_HEADER))
    return EFI_ERROR(status) ? status : EFI_DEVICE_ERROR;
  auto* header = reinterpret_cast<EFI_FILE_INFO_HEADER*>(info.Get());
  if (header->FileSize == size) return EFI_SUCCESS;
  header->FileSize = size;
  return file->SetInfo(file, &EFI_FILE_INFO_GUID, infoSize, info.Get());
}

EFI_STATUS WriteCopy(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL& volume, ByteSpan bytes) {
  OpenFile root;
  EFI_STATUS status = volume.OpenVolume(&volume, root.OutParam());
  if (EFI_ERROR(status)) return status;
  OpenFile file;
  status = root->Open(root.Get(), file.OutParam(), DownloadFileName,
                      EFI_FILE_MODE_CREATE | EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE, 0);
  if (EFI_ERROR(status)) return status;
  UINTN written = 0;
  while (written < bytes.size()) {
    UINTN size = bytes.size() - written;
    status = file->Write(file.Get(), &size, bytes.data() + written);
    if (EFI_ERROR(status)) return status;
    if (size == 0) return EFI_VOLUME_FULL;
    written += size;
  }
  return Truncate(file.Get(), written);
}

}  // namespace

bool IsRootPortUsbPath(ByteSpan path) {
  ByteReader reader(path);
  for (const NodeKind& kind : kStickPrefix) {
    const auto header = reader.Read<EFI_DEVICE_PATH_PROTOCOL>();
    if (!header || header->Type != kind.Type || header->SubType != kind.SubType) return false;
    const UINTN length = header->Length[0] | (header->Length[1] << 8);
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL) || !reader.Skip(length - sizeof(EFI_DEVICE_PATH_PROTOCOL))) {
      return false;
    }
  }
  return true;
}

EFI_STATUS CopyFileToUSB(HTTPInstance& instance, UINT8 unzipped) {
  const ByteSpan bytes = unzipped != 0 ? ByteSpan(instance.Rom.Get(), instance.RomSize)
                                       : ByteSpan(instance.zipRom.Get(), instance.zipRomSize);
  if (bytes.data() == nullptr) return EFI_NOT_READY;
  const HandleBuffer volumes = HandleBuffer::Locate(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
  if (volumes.Empty()) return EFI_NOT_FOUND;
  EFI_STATUS status = EFI_NOT_FOUND;
  for (EFI_HANDLE handle : volumes.Handles()) {
    auto* volume = HandleProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(handle, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID);
    const auto* path = HandleProtocolOn<const UINT8>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
    if (volume == nullptr || path == nullptr || !IsRootPortUsbPath(PrefixOf(path))) continue;
    status = WriteCopy(*volume, bytes);
  }
  return status;
}
