// The board's own register file. The setup reads one byte of it: which
// memory controller layout the processor has, for the DRAM readouts.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID BOARD_REGISTERS_PROTOCOL_GUID = {
    0x9851740C, 0x22E0, 0x440D, {0x90, 0x90, 0xEF, 0x2D, 0x71, 0xC2, 0x51, 0xC9}};

// Low nibble: the readout mode; bit 7: a flag that restricts the tuning.
inline constexpr UINT32 kBoardReadoutModeRegister = 0x83B0;

struct BOARD_REGISTERS_PROTOCOL {
  void* Reserved;
  EFI_STATUS(EFIAPI* ReadByte)(BOARD_REGISTERS_PROTOCOL* self, UINT32 reg, UINT8* value);
};
