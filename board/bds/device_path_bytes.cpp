#include "board/bds/device_path_bytes.h"

#include "platform/uefi/device_path.h"

namespace {

constexpr UINT16 kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr UINT8 kUsbClassHid = 3;
constexpr UINT8 kUsbSubClassBoot = 1;
constexpr UINT8 kUsbProtocolKeyboard = 1;
constexpr UINT16 kAnyUsbId = 0xFFFF;

void AppendNodeHeader(std::vector<UINT8>& out, UINT8 type, UINT8 subType, UINT16 length) {
  out.insert(out.end(), {type, subType, static_cast<UINT8>(length), static_cast<UINT8>(length >> 8)});
}

void AppendEndNode(std::vector<UINT8>& out) {
  AppendNodeHeader(out, END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, kNodeHeaderSize);
}

// Calls visit(type, subType) for each node before the end; false when malformed.
template <typename Visit>
std::optional<UINTN> WalkNodes(ByteSpan path, Visit&& visit) {
  ByteReader reader(path);
  for (;;) {
    auto node = reader.Peek<EFI_DEVICE_PATH_PROTOCOL>();
    if (!node) return std::nullopt;
    const UINT16 length = DevicePathNodeLength(*node);
    if (length < kNodeHeaderSize || !reader.Skip(length)) return std::nullopt;
    if (node->Type == END_DEVICE_PATH_TYPE) return reader.Offset();
    visit(node->Type, node->SubType);
  }
}

}  // namespace

std::optional<UINTN> DevicePathSize(ByteSpan path) {
  return WalkNodes(path, [](UINT8, UINT8) {});
}

std::optional<std::vector<UINT8>> AppendFilePathNode(ByteSpan path, std::u16string_view file) {
  auto size = DevicePathSize(path);
  if (!size) return std::nullopt;
  const UINTN nodeLength = kNodeHeaderSize + (file.size() + 1) * sizeof(CHAR16);
  if (nodeLength > 0xFFFF) return std::nullopt;
  std::vector<UINT8> out(path.begin(), path.begin() + (*size - kNodeHeaderSize));
  AppendNodeHeader(out, MEDIA_DEVICE_PATH, MEDIA_FILEPATH_DP, static_cast<UINT16>(nodeLength));
  for (CHAR16 character : file)
    out.insert(out.end(), {static_cast<UINT8>(character), static_cast<UINT8>(character >> 8)});
  out.insert(out.end(), {0, 0});
  AppendEndNode(out);
  return out;
}

std::vector<UINT8> UsbKeyboardClassPath() {
  constexpr UINT16 kUsbClassNodeLength = kNodeHeaderSize + 7;
  std::vector<UINT8> out;
  AppendNodeHeader(out, MESSAGING_DEVICE_PATH, MSG_USB_CLASS_DP, kUsbClassNodeLength);
  out.insert(out.end(),
             {static_cast<UINT8>(kAnyUsbId), static_cast<UINT8>(kAnyUsbId >> 8), static_cast<UINT8>(kAnyUsbId),
              static_cast<UINT8>(kAnyUsbId >> 8), kUsbClassHid, kUsbSubClassBoot, kUsbProtocolKeyboard});
  AppendEndNode(out);
  return out;
}

bool IsUsbPath(ByteSpan path) {
  bool usb = false;
  auto size = WalkNodes(path, [&](UINT8 type, UINT8 subType) {
    usb = usb || (type == MESSAGING_DEVICE_PATH && (subType == MSG_USB_DP || subType == MSG_USB_CLASS_DP));
  });
  return size && usb;
}
