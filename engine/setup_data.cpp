#include "engine/setup_data.h"

#include "engine/engine.h"
#include "engine/upcalls.h"
#include "platform/bytes.h"
#include "platform/uefi/firmware_volume2.h"
#include "platform/uefi/loaded_image.h"

constinit SetupDataTables SetupData{};
constinit StaticSetupData StaticSetup{};

namespace {

// The size of the blob, for checking the header's offsets.
constinit UINTN BlobSize = 0;

template <typename Interface>
EFI_STATUS HandleProtocolOnEngine(EFI_HANDLE handle, const EFI_GUID& protocol, Interface** interface) {
  void* found = nullptr;
  const EFI_STATUS status = EngineServices.BootServices->HandleProtocol(handle, &protocol, &found);
  *interface = static_cast<Interface*>(found);
  return status;
}

// The GUID of the firmware-volume file node of the image's path.
std::optional<EFI_GUID> ImageFileName(const EFI_LOADED_IMAGE_PROTOCOL& image) {
  const ByteSpan path(reinterpret_cast<const UINT8*>(image.FilePath), GetDevicePathSize(image.FilePath));
  ByteReader reader(path);
  while (auto node = reader.Peek<EFI_DEVICE_PATH_PROTOCOL>()) {
    const UINT16 length = DevicePathNodeLength(*node);
    if (node->Type == MEDIA_DEVICE_PATH && node->SubType == MEDIA_PIWG_FW_FILE_DP) {
      auto file = reader.Peek<MEDIA_FW_VOL_FILEPATH_DEVICE_PATH>();
      if (file && length >= sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH)) return file->FvFileName;
    }
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL) || !reader.Skip(length)) break;
  }
  return std::nullopt;
}

EFI_STATUS ReadBlobSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file) {
  for (UINTN instance = 0;; ++instance) {
    void* section = nullptr;
    UINTN size = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status = volume.ReadSection(&volume, &file, EFI_SECTION_FREEFORM_SUBTYPE_GUID, instance, &section,
                                                 &size, &authentication);
    if (!EFI_ERROR(status) &&
        ReadAt<EFI_GUID>(ByteSpan(static_cast<UINT8*>(section), size), 0) == std::optional(kSetupDataSectionGuid)) {
      SetupData.PageRecordArea = static_cast<UINT8*>(section) + sizeof(EFI_GUID);
      BlobSize = size - sizeof(EFI_GUID);
      return EFI_SUCCESS;
    }
    IgnoreStatus(FreeBlockAndClear(&section));
    if (EFI_ERROR(status)) return status;
  }
}

// A pointer into the blob at `offset`, or NULL when the table would start
// past its end or leave no room for `minimum` bytes.
template <typename T>
T* BlobTable(UINT32 offset, UINTN minimum = sizeof(T)) {
  if (offset > BlobSize || BlobSize - offset < minimum) return nullptr;
  return reinterpret_cast<T*>(StaticSetup.Blob + offset);
}

FormSetRow* FirstRowOf(CountedTable* table) {
  if (table == nullptr || table->Count == 0) return nullptr;
  const auto start = static_cast<UINTN>(reinterpret_cast<UINT8*>(table) - StaticSetup.Blob);
  return BlobTable<FormSetRow>(static_cast<UINT32>(start + table->Offsets[0]));
}

}  // namespace

EFI_STATUS LoadSetupDataBlob(EFI_HANDLE imageHandle) {
  EFI_LOADED_IMAGE_PROTOCOL* image = nullptr;
  EFI_STATUS status = HandleProtocolOnEngine(imageHandle, EFI_LOADED_IMAGE_PROTOCOL_GUID, &image);
  if (EFI_ERROR(status)) return status;
  EFI_FIRMWARE_VOLUME2_PROTOCOL* volume = nullptr;
  status = HandleProtocolOnEngine(image->DeviceHandle, EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID, &volume);
  if (EFI_ERROR(status)) return status;
  const auto file = ImageFileName(*image);
  if (!file) return EFI_NOT_FOUND;
  return ReadBlobSection(*volume, *file);
}

void BindSetupDataTables() {
  StaticSetup.Blob = SetupData.PageRecordArea;
  const auto header = ReadAt<SetupDataHeader>(ByteSpan(StaticSetup.Blob, BlobSize), 0);
  if (!header) return;
  SetupData.ScreenStrings = BlobTable<ScreenStringsRecord>(header->ScreenStringsOffset);
  SetupData.PageTable = BlobTable<CountedTable>(header->PageTableOffset, sizeof(UINT32));
  SetupData.ControlArea = BlobTable<UINT8>(header->ControlAreaOffset, 0);
  SetupData.VariableTable = BlobTable<CountedTable>(header->VariableTableOffset, sizeof(UINT32));
  SetupData.FormSetMatchTable = BlobTable<UINT8>(header->FormSetMatchTableOffset, 0);
  SetupData.FormSetMatchTableSize = header->SpecialVariableTableOffset >= header->FormSetMatchTableOffset
                                        ? header->SpecialVariableTableOffset - header->FormSetMatchTableOffset
                                        : 0;
  SetupData.SpecialVariableTable = BlobTable<CountedTable>(header->SpecialVariableTableOffset, sizeof(UINT32));
  SetupData.FormSetTable = BlobTable<CountedTable>(header->FormSetTableOffset, sizeof(UINT32));
  SetupData.FirstFormSet = FirstRowOf(SetupData.FormSetTable);
  StaticSetup.PageTable = SetupData.PageTable;
  StaticSetup.VariableTable = SetupData.VariableTable;
  StaticSetup.FormSetTable = SetupData.FormSetTable;
  StaticSetup.FirstFormSet = SetupData.FirstFormSet;
  CreateProgressBarRecord();
}

UINTN StaticBlobSize() { return StaticSetup.Blob == nullptr ? 0 : BlobSize; }

UINT32 VariableCount() { return SetupData.VariableTable == nullptr ? 0 : SetupData.VariableTable->Count; }
