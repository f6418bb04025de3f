// The board's clocks and memory size as one record of 32-bit fields. The
// setup pages read the first five; the board fills them at its entry.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_DATA_PROTOCOL_GUID = {
    0xC95F8BD2, 0x6C07, 0x488D, {0x95, 0xD3, 0x60, 0x35, 0x97, 0xAC, 0xFA, 0xBF}};

struct BOARD_DATA_PROTOCOL {
  UINT32 ProcessorClockMhz;
  UINT32 ReferenceClockTenthsMhz;
  UINT32 ProcessorRatioThousandths;  // processor clock over reference clock, x 1000
  UINT32 MemoryClockMhz;
  UINT32 MemorySizeMb;
};
static_assert(sizeof(BOARD_DATA_PROTOCOL) == 5 * sizeof(UINT32));
