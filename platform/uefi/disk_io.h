// Disk I/O: byte access to a block device.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_DISK_IO_PROTOCOL_GUID = {
    0xCE345171, 0xBA0B, 0x11D2, {0x8E, 0x4F, 0x00, 0xA0, 0xC9, 0x69, 0x72, 0x3B}};

struct EFI_DISK_IO_PROTOCOL {
  UINT64 Revision;
  EFI_STATUS(EFIAPI* ReadDisk)(EFI_DISK_IO_PROTOCOL* self, UINT32 mediaId, UINT64 offset, UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* WriteDisk)(EFI_DISK_IO_PROTOCOL* self, UINT32 mediaId, UINT64 offset, UINTN size,
                                const void* buffer);
};
