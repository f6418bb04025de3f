// A reset that the board asks for at POST: a record of bytes that the board
// publishes; the driver clears the request before it resets, so that the
// next POST does not reset again.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_RESET_REQUEST_PROTOCOL_GUID = {
    0x6CECD5BB, 0x28B5, 0x479A, {0x95, 0x32, 0x69, 0x9B, 0x9A, 0x09, 0x12, 0xDE}};

struct BOARD_RESET_REQUEST {
  UINT8 Requested;  // not 0: reset now
  UINT8 ResetType;  // an EFI_RESET_TYPE
};
