// The USB I/O protocol: the descriptor reads that identify a device, control
// transfers and the asynchronous interrupt transfer that a HID device reports
// through. The bulk and isochronous services are not called and stay opaque.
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

struct EFI_USB_CONFIG_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT16 TotalLength;
  UINT8 NumInterfaces;
  UINT8 ConfigurationValue;
  UINT8 Configuration;
  UINT8 Attributes;
  UINT8 MaxPower;
};

struct EFI_USB_INTERFACE_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT8 InterfaceNumber;
  UINT8 AlternateSetting;
  UINT8 NumEndpoints;
  UINT8 InterfaceClass;
  UINT8 InterfaceSubClass;
  UINT8 InterfaceProtocol;
  UINT8 Interface;
};

struct EFI_USB_ENDPOINT_DESCRIPTOR {
  UINT8 Length;
  UINT8 DescriptorType;
  UINT8 EndpointAddress;
  UINT8 Attributes;
  UINT16 MaxPacketSize;
  UINT8 Interval;
};

struct EFI_USB_DEVICE_REQUEST {
  UINT8 RequestType;
  UINT8 Request;
  UINT16 Value;
  UINT16 Index;
  UINT16 Length;
};
#pragma pack(pop)
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);
static_assert(sizeof(EFI_USB_CONFIG_DESCRIPTOR) == 9);
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);
static_assert(sizeof(EFI_USB_DEVICE_REQUEST) == 8);

enum EFI_USB_DATA_DIRECTION : UINT32 { EfiUsbDataIn = 0, EfiUsbDataOut = 1, EfiUsbNoData = 2 };

// Called by the host controller's driver, at a raised task priority, with
// each completed interrupt packet; `status` is 0 for a good one.
using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS(EFIAPI*)(void* data, UINTN length, void* context, UINT32 status);

struct EFI_USB_IO_PROTOCOL {
  EFI_STATUS(EFIAPI* UsbControlTransfer)(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_REQUEST* request,
                                         EFI_USB_DATA_DIRECTION direction, UINT32 timeoutMs, void* data, UINTN length,
                                         UINT32* usbStatus);
  void* UsbBulkTransfer;
  // Starts (`isNewTransfer`) or ends the periodic transfer of `endpoint`.
  EFI_STATUS(EFIAPI* UsbAsyncInterruptTransfer)(EFI_USB_IO_PROTOCOL* self, UINT8 endpoint, BOOLEAN isNewTransfer,
                                                UINTN pollingIntervalMs, UINTN length,
                                                EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);
  void* UsbSyncInterruptTransfer;
  void* UsbIsochronousTransfer;
  void* UsbAsyncIsochronousTransfer;
  EFI_STATUS(EFIAPI* UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetConfigDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_CONFIG_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetInterfaceDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
  EFI_STATUS(EFIAPI* UsbGetEndpointDescriptor)(EFI_USB_IO_PROTOCOL* self, UINT8 index,
                                               EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
  // A pool copy of the string, which the caller frees.
  EFI_STATUS(EFIAPI* UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL* self, UINT16 langId, UINT8 stringId, CHAR16** string);
  EFI_STATUS(EFIAPI* UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL* self, UINT16** langIdTable, UINT16* tableSize);
  void* UsbPortReset;
};
