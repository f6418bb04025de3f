// The TPM state that the board's measured-boot driver publishes for the
// setup pages: a record of bytes whose meaning is the board's; the driver
// only copies the bytes named here into "Setup".
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID TCG_SETUP_DATA_PROTOCOL_GUID = {
    0xBB6CBEFF, 0xE072, 0x40D2, {0xA6, 0xEB, 0xBA, 0xB7, 0x5B, 0xDE, 0x87, 0xE7}};

inline constexpr UINTN kTcgSetupDataSize = 28;
struct TCG_SETUP_DATA {
  UINT8 Bytes[24];
  UINT32 Features;  // bits 0-4 are mirrored
};
static_assert(sizeof(TCG_SETUP_DATA) == kTcgSetupDataSize);
static_assert(offsetof(TCG_SETUP_DATA, Features) == 24);
