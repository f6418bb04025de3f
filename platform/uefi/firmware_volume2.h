// Firmware volume access, used to read sections of the driver's own file.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_FIRMWARE_VOLUME2_PROTOCOL_GUID = {
    0x220E73B6, 0x6BDB, 0x4413, {0x84, 0x05, 0xB9, 0x74, 0xB1, 0x08, 0x61, 0x9A}};

using EFI_FV_FILETYPE = UINT8;
using EFI_FV_FILE_ATTRIBUTES = UINT32;
using EFI_SECTION_TYPE = UINT8;

inline constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
inline constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;

struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
  EFI_STATUS(EFIAPI* GetVolumeAttributes)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, UINT64* fvAttributes);
  EFI_STATUS(EFIAPI* SetVolumeAttributes)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, UINT64* fvAttributes);
  EFI_STATUS(EFIAPI* ReadFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* nameGuid, void** buffer,
                               UINTN* bufferSize, EFI_FV_FILETYPE* foundType, EFI_FV_FILE_ATTRIBUTES* fileAttributes,
                               UINT32* authenticationStatus);
  EFI_STATUS(EFIAPI* ReadSection)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* nameGuid,
                                  EFI_SECTION_TYPE sectionType, UINTN sectionInstance, void** buffer, UINTN* bufferSize,
                                  UINT32* authenticationStatus);
  EFI_STATUS(EFIAPI* WriteFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, UINT32 numberOfFiles, UINT32 writePolicy,
                                void* fileData);
  EFI_STATUS(EFIAPI* GetNextFile)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key, EFI_FV_FILETYPE* fileType,
                                  EFI_GUID* nameGuid, EFI_FV_FILE_ATTRIBUTES* attributes, UINTN* size);
  UINT32 KeySize;
  EFI_HANDLE ParentHandle;
  EFI_STATUS(EFIAPI* GetInfo)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* informationType,
                              UINTN* bufferSize, void* buffer);
  EFI_STATUS(EFIAPI* SetInfo)(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* informationType,
                              UINTN bufferSize, const void* buffer);
};

// The device-path node that names a file inside a firmware volume.
struct MEDIA_FW_VOL_FILEPATH_DEVICE_PATH {
  UINT8 Type;
  UINT8 SubType;
  UINT8 Length[2];
  EFI_GUID FvFileName;
};
static_assert(sizeof(MEDIA_FW_VOL_FILEPATH_DEVICE_PATH) == 20);
