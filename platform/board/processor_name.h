// The processor's marketing name. Member 0 hands out a record of the
// board's; only the pointer at offset 16 is read: a NUL-terminated ASCII
// name that stays valid for the boot.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID PROCESSOR_NAME_PROTOCOL_GUID = {
    0xF109F361, 0x370C, 0x4D9C, {0xB1, 0xAB, 0x7C, 0xA2, 0xD4, 0xC8, 0xB3, 0xFF}};

struct ProcessorNameRecord {
  UINT64 Reserved[2];
  const char* Name;
};
static_assert(offsetof(ProcessorNameRecord, Name) == 16);

struct PROCESSOR_NAME_PROTOCOL {
  EFI_STATUS(EFIAPI* GetRecord)(PROCESSOR_NAME_PROTOCOL* self, UINTN reserved, ProcessorNameRecord** record);
};
