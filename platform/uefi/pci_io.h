// EFI_PCI_IO_PROTOCOL: only the location of the function is declared; the
// other members keep their places.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_PCI_IO_PROTOCOL_GUID = {
    0x4CF5B200, 0x68B8, 0x4CA5, {0x9E, 0xEC, 0xB2, 0x3E, 0x3F, 0x50, 0x02, 0x9A}};

struct EFI_PCI_IO_PROTOCOL {
  void* PollMem;
  void* PollIo;
  void* Mem[2];
  void* Io[2];
  void* Pci[2];
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS(EFIAPI* GetLocation)(EFI_PCI_IO_PROTOCOL* self, UINTN* segment, UINTN* bus, UINTN* device,
                                  UINTN* function);
};
static_assert(__builtin_offsetof(EFI_PCI_IO_PROTOCOL, GetLocation) == 14 * sizeof(void*));
