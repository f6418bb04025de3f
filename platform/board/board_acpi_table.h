// The board's hand-over of the ACPI and SMBIOS entry points before a UEFI
// boot: the board copies each block where its compatibility code wants it.
// For the RSDP it also names the region of low memory it used, which the
// driver clears before a legacy boot.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_ACPI_TABLE_PROTOCOL_GUID = {
    0x01FA319E, 0xC36C, 0x4F19, {0x9D, 0x9D, 0xD0, 0x29, 0x0D, 0xBE, 0xE9, 0x28}};

struct BoardLegacyRegion {
  UINT64 Address;
  UINT64 Size;
};

struct BOARD_ACPI_TABLE_PROTOCOL {
  void* Unused;
  // Places `size` bytes of `data` aligned to `alignment`; `region` (may be
  // NULL) receives where they went.
  EFI_STATUS(EFIAPI* PlaceTable)(const void* data, UINT64 alignment, UINT64 size, BoardLegacyRegion* region);
};
