// A firmware volume holding the files that a test puts in, served through
// EFI_FIRMWARE_VOLUME2_PROTOCOL on a handle of its own with a volume
// device path. The driver image under test is a file of this volume.
#pragma once

#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume2.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/protocols.h"

class FakeFirmwareVolume {
 public:
  static constexpr EFI_GUID kVolumeName = {
      0x6E5A0B1C, 0x37F2, 0x4A8D, {0x9B, 0x41, 0x0C, 0x55, 0xD2, 0x7E, 0x13, 0x88}};

  FakeFirmwareVolume(FakePool& pool, FakeProtocols& protocols);
  ~FakeFirmwareVolume();
  FakeFirmwareVolume(const FakeFirmwareVolume&) = delete;
  FakeFirmwareVolume& operator=(const FakeFirmwareVolume&) = delete;

  // The protocol as installed, with the way back to its volume.
  struct Protocol {
    EFI_FIRMWARE_VOLUME2_PROTOCOL protocol;
    FakeFirmwareVolume* owner;
  };

  EFI_HANDLE Handle() const { return handle_; }
  bool HasFile(const EFI_GUID& name) const { return FindFile(name) != nullptr; }
  void AddFile(const EFI_GUID& name, EFI_FV_FILETYPE type);
  // `content` is what follows the section's common header.
  void AddSection(const EFI_GUID& file, EFI_SECTION_TYPE type, std::vector<UINT8> content);
  UINTN Reads() const { return reads_; }

  EFI_STATUS ReadFile(const EFI_GUID* name, void** buffer, UINTN* bufferSize, EFI_FV_FILETYPE* type,
                      EFI_FV_FILE_ATTRIBUTES* attributes, UINT32* authentication);
  EFI_STATUS ReadSection(const EFI_GUID* name, EFI_SECTION_TYPE type, UINTN instance, void** buffer, UINTN* bufferSize,
                         UINT32* authentication);

 private:
  struct Section {
    EFI_SECTION_TYPE type;
    std::vector<UINT8> content;
  };
  struct File {
    EFI_GUID name;
    EFI_FV_FILETYPE type;
    std::vector<Section> sections;
  };
  struct VolumePath {
    MEDIA_FW_VOL_FILEPATH_DEVICE_PATH volume;
    UINT8 end[4];
  };

  const File* FindFile(const EFI_GUID& name) const;
  EFI_STATUS Deliver(ByteSpan data, void** buffer, UINTN* bufferSize);

  FakePool& pool_;
  FakeProtocols& protocols_;
  Protocol protocol_{};
  VolumePath path_{};
  EFI_HANDLE handle_ = nullptr;
  std::vector<File> files_;
  UINTN reads_ = 0;
};
