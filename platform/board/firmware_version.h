// The board's firmware version records. Record 18 is the version text
// "M.mm.bbbb.yyyy": major digit, minor number, build number and year.
// Record 19 is the board model in ASCII, which the flash driver checks.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID FIRMWARE_VERSION_PROTOCOL_GUID = {
    0x17843A87, 0x5EC9, 0x4AD4, {0xBE, 0x5E, 0xE9, 0xEE, 0xEA, 0x70, 0x65, 0x25}};

inline constexpr UINT32 kFirmwareVersionTextRecord = 18;
inline constexpr UINT32 kBoardModelTextRecord = 19;

struct FIRMWARE_VERSION_PROTOCOL {
  UINT64 Revision;
  UINT64 RecordCount;
  void* Reserved;
  // The buffer belongs to the board and stays valid for the life of the image.
  EFI_STATUS(EFIAPI* GetRecord)(UINT32 record, void** data, UINTN* size);
};
static_assert(offsetof(FIRMWARE_VERSION_PROTOCOL, GetRecord) == 24);
