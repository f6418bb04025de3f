// The board's own POST keys: polled with the driver's POST key poll, from
// its wait loop and its periodic timer.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_KEY_POLL_PROTOCOL_GUID = {
    0xC7D5F90C, 0x142D, 0x4378, {0x9C, 0xEA, 0x50, 0x99, 0x9C, 0x88, 0x39, 0x13}};

struct BOARD_KEY_POLL_PROTOCOL {
  void* Unused;
  EFI_STATUS(EFIAPI* PollKeys)(BOARD_KEY_POLL_PROTOCOL* self, UINT64 reserved);
};
