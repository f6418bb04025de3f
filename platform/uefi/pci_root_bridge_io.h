// The PCI root bridge I/O protocol: the board connects the handles that
// carry it, and the setup reads configuration bytes through it.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_GUID = {
    0x2F707EBB, 0x4A1A, 0x11D4, {0x9A, 0x38, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

enum EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH : UINT32 {
  EfiPciWidthUint8,
  EfiPciWidthUint16,
  EfiPciWidthUint32,
  EfiPciWidthUint64,
};

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

using EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_IO_MEM = EFI_STATUS(EFIAPI*)(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self,
                                                                   EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width,
                                                                   UINT64 address, UINTN count, void* buffer);

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS {
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_IO_MEM Read;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_IO_MEM Write;
};

// Configuration addresses: bus << 24 | device << 16 | function << 8 | register.
constexpr UINT64 EfiPciAddress(UINT8 bus, UINT8 device, UINT8 function, UINT8 reg) {
  return UINT64{bus} << 24 | UINT64{device} << 16 | UINT64{function} << 8 | reg;
}

// The members up to the configuration access; the rest keep their places.
struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS Mem;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS Io;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_ACCESS Pci;
};
static_assert(__builtin_offsetof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL, Pci) == 7 * sizeof(void*));
