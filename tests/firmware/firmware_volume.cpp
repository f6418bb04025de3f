#include "tests/firmware/firmware_volume.h"

#include <algorithm>
#include <cstring>

#include "platform/uefi/device_path.h"
#include "tests/firmware/fv_section_builder.h"

namespace {

constexpr EFI_FV_FILE_ATTRIBUTES kFileAlignment8 = 0x3;

FakeFirmwareVolume& Owner(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self) {
  return *reinterpret_cast<const FakeFirmwareVolume::Protocol*>(self)->owner;
}

EFI_STATUS EFIAPI ReadFileThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, void** buffer,
                                UINTN* size, EFI_FV_FILETYPE* type, EFI_FV_FILE_ATTRIBUTES* attributes,
                                UINT32* authentication) {
  return Owner(self).ReadFile(name, buffer, size, type, attributes, authentication);
}
EFI_STATUS EFIAPI ReadSectionThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name,
                                   EFI_SECTION_TYPE type, UINTN instance, void** buffer, UINTN* size,
                                   UINT32* authentication) {
  return Owner(self).ReadSection(name, type, instance, buffer, size, authentication);
}
// The driver reads its own file; writing and walking the volume are the
// update tool's business and go through the flash, not through here.
EFI_STATUS EFIAPI AttributesThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, UINT64*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI WriteFileThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, UINT32, UINT32, void*) {
  return EFI_WRITE_PROTECTED;
}
EFI_STATUS EFIAPI GetNextFileThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, void*, EFI_FV_FILETYPE*, EFI_GUID*,
                                   EFI_FV_FILE_ATTRIBUTES*, UINTN*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI GetInfoThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, const EFI_GUID*, UINTN*, void*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI SetInfoThunk(const EFI_FIRMWARE_VOLUME2_PROTOCOL*, const EFI_GUID*, UINTN, const void*) {
  return EFI_UNSUPPORTED;
}

}  // namespace

FakeFirmwareVolume::FakeFirmwareVolume(FakePool& pool, FakeProtocols& protocols) : pool_(pool), protocols_(protocols) {
  protocol_.protocol = {
      AttributesThunk, AttributesThunk, ReadFileThunk, ReadSectionThunk, WriteFileThunk, GetNextFileThunk, 0,
      nullptr,         GetInfoThunk,    SetInfoThunk};
  protocol_.owner = this;
  path_.volume = {MEDIA_DEVICE_PATH, MEDIA_PIWG_FW_VOL_DP, {sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH), 0}, kVolumeName};
  path_.end[0] = END_DEVICE_PATH_TYPE;
  path_.end[1] = END_ENTIRE_DEVICE_PATH_SUBTYPE;
  path_.end[2] = 4;
  IgnoreStatus(protocols_.InstallProtocolInterface(&handle_, &EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, &protocol_));
  IgnoreStatus(protocols_.InstallProtocolInterface(&handle_, &EFI_DEVICE_PATH_PROTOCOL_GUID, &path_));
}

FakeFirmwareVolume::~FakeFirmwareVolume() = default;

const FakeFirmwareVolume::File* FakeFirmwareVolume::FindFile(const EFI_GUID& name) const {
  for (const File& file : files_) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

void FakeFirmwareVolume::AddFile(const EFI_GUID& name, EFI_FV_FILETYPE type) { files_.push_back({name, type, {}}); }

void FakeFirmwareVolume::AddSection(const EFI_GUID& file, EFI_SECTION_TYPE type, std::vector<UINT8> content) {
  if (!HasFile(file)) AddFile(file, EFI_FV_FILETYPE_DRIVER);
  const_cast<File*>(FindFile(file))->sections.push_back({type, std::move(content)});
}

// Allocates when *buffer is NULL; otherwise fills the caller's buffer and
// truncates with a warning when it is short, as the volume protocol does.
EFI_STATUS FakeFirmwareVolume::Deliver(ByteSpan data, void** buffer, UINTN* bufferSize) {
  if (*buffer == nullptr) {
    void* block = nullptr;
    if (EFI_ERROR(pool_.AllocatePool(EfiBootServicesData, data.size(), &block))) return EFI_OUT_OF_RESOURCES;
    if (!data.empty()) std::memcpy(block, data.data(), data.size());
    *buffer = block;
    *bufferSize = data.size();
    return EFI_SUCCESS;
  }
  const UINTN copied = std::min<UINTN>(*bufferSize, data.size());
  if (copied != 0) std::memcpy(*buffer, data.data(), copied);
  const bool truncated = copied < data.size();
  *bufferSize = data.size();
  return truncated ? EFI_WARN_BUFFER_TOO_SMALL : EFI_SUCCESS;
}

EFI_STATUS FakeFirmwareVolume::ReadFile(const EFI_GUID* name, void** buffer, UINTN* bufferSize, EFI_FV_FILETYPE* type,
                                        EFI_FV_FILE_ATTRIBUTES* attributes, UINT32* authentication) {
  if (name == nullptr || bufferSize == nullptr || type == nullptr || attributes == nullptr ||
      authentication == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const File* file = FindFile(*name);
  if (file == nullptr) return EFI_NOT_FOUND;
  ++reads_;
  std::vector<UINT8> contents;
  for (const Section& section : file->sections) {
    const std::vector<UINT8> bytes = SectionBytes(section.type, section.content);
    contents.insert(contents.end(), bytes.begin(), bytes.end());
  }
  *type = file->type;
  *attributes = kFileAlignment8;
  *authentication = 0;
  if (buffer == nullptr) {
    *bufferSize = contents.size();
    return EFI_SUCCESS;
  }
  return Deliver(contents, buffer, bufferSize);
}

EFI_STATUS FakeFirmwareVolume::ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type, UINTN instance, void** buffer,
                                           UINTN* bufferSize, UINT32* authentication) {
  if (name == nullptr || buffer == nullptr || bufferSize == nullptr || authentication == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const File* file = FindFile(*name);
  if (file == nullptr) return EFI_NOT_FOUND;
  ++reads_;
  for (const Section& section : file->sections) {
    if (section.type != type) continue;
    if (instance-- != 0) continue;
    *authentication = 0;
    return Deliver(section.content, buffer, bufferSize);
  }
  return EFI_NOT_FOUND;
}
