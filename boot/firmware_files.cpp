// Files of the firmware volumes, read as their raw section.
#include "platform/owned.h"
#include "platform/uefi/firmware_volume2.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr EFI_SECTION_TYPE kRawSection = 0x19;

}  // namespace

EFI_STATUS ReadFirmwareVolumeFile(const EFI_GUID& file, void** buffer, UINTN* size, UINTN handleCount,
                                  EFI_HANDLE* handles) {
  // The handles go back in every case; nobody may use them afterwards.
  PoolPtr<EFI_HANDLE> owned(handles);
  for (UINTN i = 0; i < handleCount && handles != nullptr; ++i) {
    auto* volume = HandleProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handles[i], EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID);
    if (volume == nullptr) continue;
    *buffer = nullptr;
    *size = 0;
    UINT32 authentication = 0;
    const EFI_STATUS status = volume->ReadSection(volume, &file, kRawSection, 0, buffer, size, &authentication);
    if (!EFI_ERROR(status) || status == EFI_BUFFER_TOO_SMALL) return status;
  }
  return EFI_NOT_FOUND;
}
