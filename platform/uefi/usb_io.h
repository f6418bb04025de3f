// The USB I/O protocol: the descriptor reads that identify a device. The
// transfer services are not called here and are left opaque.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_USB_IO_PROTOCOL_GUID = {
    0x2B2F68D6, 0x0CD2, 0x44CF, {0x8E, 0x8B, 0xBB, 0xA2, 0x0B, 0x1B, 0x5B, 0x75}};

#pragma pack(push, 1)
struct EFI_USB_DEVICE_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT16 BcdUSB;
  UINT8 DeviceClass;
  UINT8 DeviceSubClass;
  UINT8 DeviceProtocol;
  UINT8 MaxPacketSize0;
  UINT16 IdVendor;
  UINT16 IdProduct;
  UINT16 BcdDevice;
  UINT8 StrManufacturer;
  UINT8 StrProduct;
  UINT8 StrSerialNumber;
  UINT8 NumConfigurations;
};
#pragma pack(pop)
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);

struct EFI_USB_IO_PROTOCOL {
  void* UsbControlTransfer;
  void* UsbBulkTransfer;
  void* UsbAsyncInterruptTransfer;
  void* UsbSyncInterruptTransfer;
  void* UsbIsochronousTransfer;
  void* UsbAsyncIsochronousTransfer;
  EFI_STATUS(EFIAPI* UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  void* UsbGetConfigDescriptor;
  void* UsbGetInterfaceDescriptor;
  void* UsbGetEndpointDescriptor;
  // A pool copy of the string, which the caller frees.
  EFI_STATUS(EFIAPI* UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL* self, UINT16 langId, UINT8 stringId, CHAR16** string);
  EFI_STATUS(EFIAPI* UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL* self, UINT16** langIdTable, UINT16* tableSize);
  void* UsbPortReset;
};
