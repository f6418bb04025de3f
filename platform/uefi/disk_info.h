// EFI_DISK_INFO_PROTOCOL: the IDE channel and device of a drive; the other
// members keep their places.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_DISK_INFO_PROTOCOL_GUID = {
    0xD432A67F, 0x14DC, 0x484B, {0xB3, 0xBB, 0x3F, 0x02, 0x91, 0x84, 0x93, 0x27}};

struct EFI_DISK_INFO_PROTOCOL {
  EFI_GUID Interface;
  EFI_STATUS(EFIAPI* Inquiry)(EFI_DISK_INFO_PROTOCOL* self, void* data, UINT32* size);
  // The drive's 512-byte IDENTIFY data; `size` in and out.
  EFI_STATUS(EFIAPI* Identify)(EFI_DISK_INFO_PROTOCOL* self, void* data, UINT32* size);
  EFI_STATUS(EFIAPI* SenseData)(EFI_DISK_INFO_PROTOCOL* self, void* data, UINT32* size, UINT8* count);
  EFI_STATUS(EFIAPI* WhichIde)(EFI_DISK_INFO_PROTOCOL* self, UINT32* ideChannel, UINT32* ideDevice);
};
static_assert(__builtin_offsetof(EFI_DISK_INFO_PROTOCOL, WhichIde) == 16 + 3 * sizeof(void*));
