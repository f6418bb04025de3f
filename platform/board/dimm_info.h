// The memory modules: one record per slot, by the slot's index. An empty
// slot answers EFI_NOT_FOUND.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID DIMM_INFO_PROTOCOL_GUID = {
    0x2B1A35EE, 0xE799, 0x40B4, {0xA7, 0xBB, 0xB3, 0xEA, 0x35, 0x35, 0xD1, 0xC7}};

inline constexpr UINTN kDimmPartNameChars = 52;

struct DimmRecord {
  CHAR16 PartName[kDimmPartNameChars];  // NUL-terminated
  UINT64 SizeMb;
  UINT64 SpeedMhz;
};
static_assert(offsetof(DimmRecord, SizeMb) == 104);

struct DIMM_INFO_PROTOCOL {
  EFI_STATUS(EFIAPI* GetDimm)(UINT8 slot, DimmRecord* record);
};
