// USB class and WWID paths: a USB device named by what it is rather than
// where it is plugged in, booted through its default boot file.
#include "boot/launch_steps.h"
#include "engine/engine.h"
#include "platform/uefi/disk_io.h"
#include "platform/uefi/simple_file_system.h"
#include "platform/uefi/usb_io.h"

namespace {

constexpr UINT16 kAnyId = 0xFFFF;
constexpr UINT8 kAnyClass = 0xFF;
constexpr UINTN kWwidVendorOffset = 6;
constexpr UINTN kWwidProductOffset = 8;
constexpr UINTN kWwidSerialOffset = 10;
constexpr UINTN kClassVendorOffset = 4;
constexpr UINTN kClassProductOffset = 6;
constexpr UINTN kClassClassOffset = 8;
constexpr UINTN kClassSubClassOffset = 9;
constexpr UINTN kClassProtocolOffset = 10;

bool Matches(UINT16 wanted, UINT16 actual) { return wanted == kAnyId || wanted == actual; }
bool MatchesClass(UINT8 wanted, UINT8 actual) { return wanted == kAnyClass || wanted == actual; }

bool ClassNodeMatches(ByteSpan node, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  auto vendor = ReadAt<UINT16>(node, kClassVendorOffset);
  auto product = ReadAt<UINT16>(node, kClassProductOffset);
  auto deviceClass = ReadAt<UINT8>(node, kClassClassOffset);
  auto subClass = ReadAt<UINT8>(node, kClassSubClassOffset);
  auto protocol = ReadAt<UINT8>(node, kClassProtocolOffset);
  if (!vendor || !product || !deviceClass || !subClass || !protocol) return false;
  return Matches(*vendor, device.IdVendor) && Matches(*product, device.IdProduct) &&
         MatchesClass(*deviceClass, device.DeviceClass) && MatchesClass(*subClass, device.DeviceSubClass) &&
         MatchesClass(*protocol, device.DeviceProtocol);
}

// The device's serial string in its first language; NULL when it has none.
PoolPtr<CHAR16> ReadSerial(EFI_USB_IO_PROTOCOL* usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  UINT16* languages = nullptr;
  UINT16 tableSize = 0;
  if (device.StrSerialNumber == 0 || EFI_ERROR(usb->UsbGetSupportedLanguages(usb, &languages, &tableSize)) ||
      languages == nullptr || tableSize < sizeof(UINT16)) {
    return {};
  }
  PoolPtr<CHAR16> serial;
  if (EFI_ERROR(usb->UsbGetStringDescriptor(usb, languages[0], device.StrSerialNumber, serial.OutParam()))) return {};
  return serial;
}

// The node's serial is every whole character after the ids; it needs no
// terminator of its own.
bool SerialMatches(ByteSpan node, const CHAR16* serial) {
  const UINTN count = (node.size() - kWwidSerialOffset) / sizeof(CHAR16);
  UINTN length = 0;
  for (; length < count; ++length) {
    if (ReadAt<CHAR16>(node, kWwidSerialOffset + length * sizeof(CHAR16)) == CHAR16{0}) break;
  }
  if (serial == nullptr) return length == 0;
  if (length == 0 || StringLength(serial) != length) return false;
  for (UINTN i = 0; i < length; ++i) {
    if (ReadAt<CHAR16>(node, kWwidSerialOffset + i * sizeof(CHAR16)) != serial[i]) return false;
  }
  return true;
}

bool WwidNodeMatches(ByteSpan node, EFI_USB_IO_PROTOCOL* usb, const EFI_USB_DEVICE_DESCRIPTOR& device) {
  auto vendor = ReadAt<UINT16>(node, kWwidVendorOffset);
  auto product = ReadAt<UINT16>(node, kWwidProductOffset);
  if (!vendor || !product || node.size() < kWwidSerialOffset) return false;
  if (*vendor != device.IdVendor || *product != device.IdProduct) return false;
  return SerialMatches(node, ReadSerial(usb, device).Get());
}

// A controller below the device's disk that carries a file system on which
// the default boot file loads.
EFI_HANDLE BootableFileSystemBelow(EFI_HANDLE device) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(BootServices().OpenProtocolInformation(device, &EFI_DISK_IO_PROTOCOL_GUID, &entries, &count))) {
    return nullptr;
  }
  PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owned(entries);
  for (UINTN i = 0; i < count; ++i) {
    EFI_HANDLE controller = entries[i].ControllerHandle;
    if (HandleProtocolOn<void>(controller, EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID) == nullptr) continue;
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> file = DefaultBootFilePath(controller);
    EFI_HANDLE image = nullptr;
    if (!file || EFI_ERROR(LoadBootImage(file.Get(), &image))) continue;
    // Only a probe: the launch loads the file again from the handle.
    IgnoreStatus(BootServices().UnloadImage(image));
    return controller;
  }
  return nullptr;
}

}  // namespace

EFI_HANDLE FindUsbDefaultBootHandle(const EFI_DEVICE_PATH_PROTOCOL* path) {
  auto node = FirstDevicePathNode(DevicePathSpan(path));
  if (!node || (*node)[0] != MESSAGING_DEVICE_PATH) return nullptr;
  const bool wwid = (*node)[1] == MSG_USB_WWID_DP;
  if (!wwid && (*node)[1] != MSG_USB_CLASS_DP) return nullptr;
  HandleBuffer handles = HandleBuffer::Locate(EFI_USB_IO_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    auto* usb = HandleProtocolOn<EFI_USB_IO_PROTOCOL>(handle, EFI_USB_IO_PROTOCOL_GUID);
    EFI_USB_DEVICE_DESCRIPTOR device{};
    if (usb == nullptr || EFI_ERROR(usb->UsbGetDeviceDescriptor(usb, &device))) continue;
    const bool match = wwid ? WwidNodeMatches(*node, usb, device) : ClassNodeMatches(*node, device);
    if (!match) continue;
    if (EFI_HANDLE found = BootableFileSystemBelow(handle)) return found;
  }
  return nullptr;
}
