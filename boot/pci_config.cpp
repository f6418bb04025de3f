#include "boot/pci_config.h"

#include "platform/hardware.h"
#include "platform/owned.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/pci_io.h"

namespace {

constexpr UINT16 kPciConfigAddressPort = 0xCF8;
constexpr UINT16 kPciConfigDataPort = 0xCFC;
constexpr UINT32 kPciConfigEnable = 0x80000000;

}  // namespace

UINT32 ReadPciConfig32(const PciLocation& at, UINT8 offset) {
  IoWrite32(kPciConfigAddressPort,
            static_cast<UINT32>(kPciConfigEnable | (at.Bus & 0xFF) << 16 | (at.Device & 0x1F) << 11 |
                                (at.Function & 0x7) << 8 | (offset & 0xFC)));
  return IoRead32(kPciConfigDataPort);
}

std::optional<PciLocation> PciLocationOfPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  auto* remaining = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path);
  EFI_HANDLE handle = nullptr;
  if (path == nullptr || EFI_ERROR(BootServices().LocateDevicePath(&EFI_PCI_IO_PROTOCOL_GUID, &remaining, &handle))) {
    return std::nullopt;
  }
  auto* pci = HandleProtocolOn<EFI_PCI_IO_PROTOCOL>(handle, EFI_PCI_IO_PROTOCOL_GUID);
  UINTN segment = 0;
  PciLocation at{};
  if (pci == nullptr || EFI_ERROR(pci->GetLocation(pci, &segment, &at.Bus, &at.Device, &at.Function))) {
    return std::nullopt;
  }
  return at;
}
