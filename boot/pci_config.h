// PCI configuration space of a function, read through the I/O-port
// mechanism of the hardware seam: the memory-mapped window lies elsewhere
// on every board, the ports do not.
#pragma once

#include <optional>

#include "platform/uefi/device_path.h"

struct PciLocation {
  UINTN Bus;
  UINTN Device;
  UINTN Function;
};

inline constexpr UINT8 kPciIdOffset = 0x00;
inline constexpr UINT8 kPciClassOffset = 0x08;

UINT32 ReadPciConfig32(const PciLocation& at, UINT8 offset);
// The location of the PCI function that the path passes through; nothing
// when no PCI I/O protocol lies on it.
std::optional<PciLocation> PciLocationOfPath(const EFI_DEVICE_PATH_PROTOCOL* path);
