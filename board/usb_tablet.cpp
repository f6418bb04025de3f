#include "board/usb_tablet.h"

#include <algorithm>

#include "platform/owned.h"

namespace {

constexpr UINT8 kHidClass = 0x03;
constexpr UINT8 kBootSubClass = 0x01;
constexpr UINT8 kEndpointIn = 0x80;
constexpr UINT8 kTransferTypeMask = 0x03;
constexpr UINT8 kInterruptTransfer = 0x03;

// Standard and class requests of the USB and HID specifications.
constexpr UINT8 kDeviceToHost = 0x80;
constexpr UINT8 kStandardToInterface = 0x81;
constexpr UINT8 kClassToInterface = 0x21;
constexpr UINT8 kGetDescriptor = 0x06;
constexpr UINT8 kSetIdle = 0x0A;
constexpr UINT8 kSetProtocol = 0x0B;
constexpr UINT16 kConfigurationDescriptor = 0x02;
constexpr UINT16 kReportProtocol = 1;
// Idle 0: the device reports only when something changes.
constexpr UINT16 kReportOnChange = 0;
constexpr UINT32 kRequestTimeoutMs = 1000;
// A configuration larger than this is no input device's.
constexpr UINT16 kLargestConfiguration = 4096;
// Turns kept for the session when it falls behind the wheel.
constexpr INT32 kMostPendingSteps = 8;

bool Request(EFI_USB_IO_PROTOCOL* io, EFI_USB_DEVICE_REQUEST request, EFI_USB_DATA_DIRECTION direction, void* data) {
  UINT32 usbStatus = 0;
  return !EFI_ERROR(
      io->UsbControlTransfer(io, &request, direction, kRequestTimeoutMs, data, request.Length, &usbStatus));
}

// Reads `length` bytes of a descriptor into a pool block that the caller owns.
PoolPtr<UINT8> ReadDescriptor(EFI_USB_IO_PROTOCOL* io, UINT8 requestType, UINT16 value, UINT16 index, UINT16 length) {
  PoolPtr<UINT8> bytes = AllocateZeroed<UINT8>(length);
  if (!bytes) return bytes;
  if (!Request(io, {requestType, kGetDescriptor, value, index, length}, EfiUsbDataIn, bytes.Get())) return {};
  return bytes;
}

std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> InterruptIn(EFI_USB_IO_PROTOCOL* io, UINT8 endpoints) {
  for (UINT8 i = 0; i < endpoints; ++i) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (EFI_ERROR(io->UsbGetEndpointDescriptor(io, i, &endpoint))) continue;
    if ((endpoint.EndpointAddress & kEndpointIn) != 0 &&
        (endpoint.Attributes & kTransferTypeMask) == kInterruptTransfer) {
      return endpoint;
    }
  }
  return std::nullopt;
}

std::optional<UINT16> ReportLength(EFI_USB_IO_PROTOCOL* io, UINT8 number) {
  EFI_USB_CONFIG_DESCRIPTOR header{};
  if (EFI_ERROR(io->UsbGetConfigDescriptor(io, &header))) return std::nullopt;
  const UINT16 total = header.TotalLength;
  if (total < sizeof(header) || total > kLargestConfiguration) return std::nullopt;
  // The configuration value chosen is the one read back; index 0 is the
  // first configuration, which the bus driver selects.
  PoolPtr<UINT8> whole =
      ReadDescriptor(io, kDeviceToHost, static_cast<UINT16>(kConfigurationDescriptor << 8), 0, total);
  if (!whole) return std::nullopt;
  return tablet::ReportDescriptorLength({whole.Get(), total}, number);
}

std::optional<tablet::TabletLayout> ReadLayout(EFI_USB_IO_PROTOCOL* io, UINT8 number) {
  const std::optional<UINT16> length = ReportLength(io, number);
  if (!length || *length == 0 || *length > tablet::kLargestReportDescriptor) return std::nullopt;
  PoolPtr<UINT8> report = ReadDescriptor(io, kStandardToInterface,
                                         static_cast<UINT16>(tablet::kReportDescriptorType << 8), number, *length);
  if (!report) return std::nullopt;
  return tablet::ParseTabletDescriptor({report.Get(), *length});
}

// Asks for reports only on change and, from a boot device, for the reports
// that its descriptor describes. A device may refuse either: both are
// optional, and a tablet without them still reports.
void Configure(EFI_USB_IO_PROTOCOL* io, const EFI_USB_INTERFACE_DESCRIPTOR& interface) {
  const UINT16 number = interface.InterfaceNumber;
  if (interface.InterfaceSubClass == kBootSubClass) {
    Request(io, {kClassToInterface, kSetProtocol, kReportProtocol, number, 0}, EfiUsbNoData, nullptr);
  }
  Request(io, {kClassToInterface, kSetIdle, kReportOnChange, number, 0}, EfiUsbNoData, nullptr);
}

EFI_STATUS EFIAPI OnReport(void* data, UINTN length, void* context, UINT32 status) {
  auto& tablet = *static_cast<UsbTablet*>(context);
  if (status != 0) {
    tablet.failed = true;
    return EFI_SUCCESS;
  }
  if (data == nullptr) return EFI_SUCCESS;
  const std::optional<tablet::TabletSample> sample =
      tablet::DecodeTabletReport(tablet.layout, {static_cast<const UINT8*>(data), length});
  if (!sample) return EFI_SUCCESS;
  const INT32 steps = std::clamp(tablet.pending.sample.wheel + sample->wheel, -kMostPendingSteps, kMostPendingSteps);
  tablet.pending.sample = *sample;
  tablet.pending.sample.wheel = steps;
  tablet.pending.left_pressed = tablet.pending.left_pressed || sample->left;
  tablet.pending.right_pressed = tablet.pending.right_pressed || sample->right;
  tablet.pending.news = true;
  return EFI_SUCCESS;
}

bool Claim(EFI_HANDLE handle, EFI_USB_IO_PROTOCOL** io) {
  void* interface = nullptr;
  if (EFI_ERROR(BootServices().OpenProtocol(handle, &EFI_USB_IO_PROTOCOL_GUID, &interface, LibraryServices.ImageHandle,
                                            handle, EFI_OPEN_PROTOCOL_BY_DRIVER))) {
    return false;
  }
  *io = static_cast<EFI_USB_IO_PROTOCOL*>(interface);
  return true;
}

void GiveBack(EFI_HANDLE handle) {
  IgnoreStatus(BootServices().CloseProtocol(handle, &EFI_USB_IO_PROTOCOL_GUID, LibraryServices.ImageHandle, handle));
}

// Starts reading the interface when it is a tablet. Claiming it first
// passes over the keyboard, which its own driver holds, without a request
// on the bus, and keeps any driver connected later off the tablet.
bool Start(UsbTablet& tablet, EFI_HANDLE handle) {
  EFI_USB_IO_PROTOCOL* io = nullptr;
  if (!Claim(handle, &io)) return false;
  EFI_USB_INTERFACE_DESCRIPTOR interface{};
  std::optional<EFI_USB_ENDPOINT_DESCRIPTOR> endpoint;
  std::optional<tablet::TabletLayout> layout;
  if (!EFI_ERROR(io->UsbGetInterfaceDescriptor(io, &interface)) && interface.InterfaceClass == kHidClass) {
    endpoint = InterruptIn(io, interface.NumEndpoints);
  }
  if (endpoint) layout = ReadLayout(io, interface.InterfaceNumber);
  if (!layout) {
    GiveBack(handle);
    return false;
  }
  Configure(io, interface);
  tablet.layout = *layout;
  tablet.pending = {};
  tablet.failed = false;
  const UINTN interval = std::clamp<UINTN>(endpoint->Interval, 1, 255);
  const UINTN packet = std::min<UINTN>(endpoint->MaxPacketSize, tablet::kLargestReport);
  if (EFI_ERROR(
          io->UsbAsyncInterruptTransfer(io, endpoint->EndpointAddress, TRUE, interval, packet, OnReport, &tablet))) {
    GiveBack(handle);
    return false;
  }
  tablet.handle = handle;
  tablet.io = io;
  tablet.endpoint = endpoint->EndpointAddress;
  return true;
}

bool Refused(const UsbTablet& tablet, EFI_HANDLE handle) {
  const auto refused = std::span(tablet.refused).first(tablet.refused_count);
  return std::ranges::find(refused, handle) != refused.end();
}

void Refuse(UsbTablet& tablet, EFI_HANDLE handle) {
  if (tablet.refused_count < tablet.refused.size()) tablet.refused[tablet.refused_count++] = handle;
}

}  // namespace

bool FindUsbTablet(UsbTablet& tablet) {
  if (tablet.io != nullptr) return true;
  HandleBuffer handles = HandleBuffer::Locate(EFI_USB_IO_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    if (Refused(tablet, handle)) continue;
    if (Start(tablet, handle)) return true;
    Refuse(tablet, handle);
  }
  return false;
}

std::optional<UsbTabletState> TakeUsbTabletState(UsbTablet& tablet) {
  if (tablet.io == nullptr) return std::nullopt;
  ScopedTpl raised(TPL_NOTIFY);
  const UsbTabletState state = tablet.pending;
  tablet.pending.news = false;
  tablet.pending.sample.wheel = 0;
  tablet.pending.left_pressed = false;
  tablet.pending.right_pressed = false;
  return state;
}

void ReleaseUsbTablet(UsbTablet& tablet) {
  if (tablet.io != nullptr) {
    // The bus driver ends the transfers of a device that goes away, and its
    // interface with them: end ours only on an interface still there.
    if (HandleProtocolOn<EFI_USB_IO_PROTOCOL>(tablet.handle, EFI_USB_IO_PROTOCOL_GUID) == tablet.io) {
      IgnoreStatus(tablet.io->UsbAsyncInterruptTransfer(tablet.io, tablet.endpoint, FALSE, 0, 0, nullptr, nullptr));
      GiveBack(tablet.handle);
    }
  }
  tablet = UsbTablet{};
}
