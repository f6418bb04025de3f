#include "tests/firmware/device_path_walk.h"

std::optional<DevicePathLayout> WalkDevicePath(ByteSpan bytes) {
  DevicePathLayout layout;
  ByteReader reader(bytes);
  while (true) {
    const UINTN offset = reader.Offset();
    auto header = reader.Peek<EFI_DEVICE_PATH_PROTOCOL>();
    if (!header) return std::nullopt;
    const UINT16 length = DevicePathNodeLength(*header);
    if (length < sizeof(EFI_DEVICE_PATH_PROTOCOL) || !reader.Skip(length)) return std::nullopt;
    if (header->Type == END_DEVICE_PATH_TYPE && header->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE) {
      layout.totalLength = reader.Offset();
      return layout;
    }
    layout.nodeOffsets.push_back(offset);
  }
}

// The caller's memory has no known size: read node headers one at a time and
// extend the window only as far as each header says.
std::optional<ByteSpan> DevicePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path, UINTN limit) {
  if (path == nullptr) return std::nullopt;
  const auto* base = reinterpret_cast<const UINT8*>(path);
  UINTN length = 0;
  while (length + kEndNodeLength <= limit) {
    const auto* node = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(base + length);
    const UINT16 nodeLength = DevicePathNodeLength(*node);
    if (nodeLength < kEndNodeLength) return std::nullopt;
    length += nodeLength;
    if (node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE) {
      return ByteSpan(base, length);
    }
  }
  return std::nullopt;
}
