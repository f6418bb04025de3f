// The platform's note of which chipset root port carries the SATA
// controller: a byte of a record that the protocol points to.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID SATA_ROOT_PORT_PROTOCOL_GUID = {
    0xDB4A79AC, 0x5BBB, 0x4625, {0xA6, 0x9E, 0xFE, 0xBF, 0x9D, 0x6D, 0x95, 0xEB}};

// Where the index lies in the record; 0xFF: no SATA controller behind any.
inline constexpr UINTN kSataRootPortIndexOffset = 0x1D;
inline constexpr UINT8 kNoSataRootPort = 0xFF;

struct SATA_ROOT_PORT_PROTOCOL {
  void* Reserved[3];
  const UINT8* Record;
};
static_assert(offsetof(SATA_ROOT_PORT_PROTOCOL, Record) == 24);
