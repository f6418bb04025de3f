#include "engine/device_paths.h"

#include "engine/memory.h"

namespace {

constexpr UINTN kNodeHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);

ByteSpan FirmwarePathBytes(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return ByteSpan(reinterpret_cast<const UINT8*>(path), kMaxDevicePathSize);
}

}  // namespace

UINTN DevicePathSizeIn(ByteSpan bytes) {
  ByteReader reader(bytes);
  while (auto node = reader.Peek<EFI_DEVICE_PATH_PROTOCOL>()) {
    const UINT16 length = DevicePathNodeLength(*node);
    if (node->Type == 0 || length == 0 || length > reader.Remaining()) break;
    const bool end = node->Type == END_DEVICE_PATH_TYPE && node->SubType == END_ENTIRE_DEVICE_PATH_SUBTYPE;
    if (!reader.Skip(length) || end) break;
  }
  return reader.Offset();
}

UINTN GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
  return path == nullptr ? 0 : DevicePathSizeIn(FirmwarePathBytes(path));
}

EFI_DEVICE_PATH_PROTOCOL* DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const UINTN size = GetDevicePathSize(path);
  if (size == 0) return nullptr;
  void* copy = EngineAllocatePool(size);
  if (copy != nullptr) __builtin_memcpy(copy, path, size);
  return static_cast<EFI_DEVICE_PATH_PROTOCOL*>(copy);
}

EFI_DEVICE_PATH_PROTOCOL* AppendDevicePathNode(const EFI_DEVICE_PATH_PROTOCOL* path,
                                               const EFI_DEVICE_PATH_PROTOCOL* node) {
  if (node == nullptr) {
    if (path != nullptr) return DuplicateDevicePath(path);
    void* end = EngineAllocatePool(sizeof kEndDevicePathNode);
    if (end != nullptr) __builtin_memcpy(end, kEndDevicePathNode, sizeof kEndDevicePathNode);
    return static_cast<EFI_DEVICE_PATH_PROTOCOL*>(end);
  }
  const UINTN pathSize = GetDevicePathSize(path);
  const UINTN headSize = pathSize >= kNodeHeaderSize ? pathSize - kNodeHeaderSize : 0;
  const UINTN nodeSize = DevicePathNodeLength(*node);
  auto* joined = static_cast<UINT8*>(EngineAllocatePool(headSize + nodeSize + sizeof kEndDevicePathNode));
  if (joined == nullptr) return nullptr;
  if (headSize != 0) __builtin_memcpy(joined, path, headSize);
  __builtin_memcpy(joined + headSize, node, nodeSize);
  __builtin_memcpy(joined + headSize + nodeSize, kEndDevicePathNode, sizeof kEndDevicePathNode);
  return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(joined);
}
