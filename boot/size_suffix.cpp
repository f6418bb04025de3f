// The drive size that follows the description of a drive's boot option,
// and the walk from a partition to its disk.
#include "boot/bootoptions.h"
#include "boot/option_names.h"
#include "engine/engine.h"
#include "platform/uefi/block_io.h"

namespace {

constexpr UINT8 kBbsDeviceSubtype = 9;
constexpr UINT32 kUnknownBlockSize = 0xFFFF;
constexpr UINTN kSuffixBufferBytes = 40;
constexpr UINTN kMegabyteShift = 20;

bool IsDriveNode(ByteSpan node) {
  if (node[0] == MESSAGING_DEVICE_PATH) {
    const UINT8 subType = node[1];
    return subType == MSG_ATAPI_DP || subType == MSG_USB_DP || subType == MSG_SATA_DP ||
           subType == MSG_NVME_NAMESPACE_DP;
  }
  return node[0] == BBS_DEVICE_PATH && node[1] == kBbsDeviceSubtype;
}

EFI_BLOCK_IO_PROTOCOL* BlockIoOf(EFI_HANDLE handle) {
  return HandleProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
}

bool IsPartition(EFI_HANDLE handle) {
  EFI_BLOCK_IO_PROTOCOL* blockIo = BlockIoOf(handle);
  return blockIo != nullptr && blockIo->Media != nullptr && blockIo->Media->LogicalPartition;
}

// The handle's path less its last node, as a new pool path.
PoolPtr<EFI_DEVICE_PATH_PROTOCOL> ParentPath(EFI_HANDLE handle) {
  auto* path = HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  const UINTN size = GetDevicePathSize(path);
  auto bytes = ByteSpan(reinterpret_cast<const UINT8*>(path), size);
  auto last = LastDevicePathNode(bytes);
  if (!last) return {};
  const UINTN keep = static_cast<UINTN>(last->data() - bytes.data());
  PoolPtr<EFI_DEVICE_PATH_PROTOCOL> parent(static_cast<EFI_DEVICE_PATH_PROTOCOL*>(EngineAllocatePool(keep + 4)));
  if (!parent) return {};
  __builtin_memcpy(parent.Get(), bytes.data(), keep);
  __builtin_memcpy(reinterpret_cast<UINT8*>(parent.Get()) + keep, kEndDevicePathNode, sizeof(kEndDevicePathNode));
  return parent;
}

EFI_HANDLE LocateBlockIo(EFI_DEVICE_PATH_PROTOCOL* path) {
  EFI_HANDLE handle = nullptr;
  if (EFI_ERROR(BootServices().LocateDevicePath(&EFI_BLOCK_IO_PROTOCOL_GUID, &path, &handle))) return nullptr;
  return handle;
}

}  // namespace

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
  while (IsPartition(handle)) {
    PoolPtr<EFI_DEVICE_PATH_PROTOCOL> parent = ParentPath(handle);
    EFI_HANDLE above = parent ? LocateBlockIo(parent.Get()) : nullptr;
    if (above == nullptr || above == handle) break;
    handle = above;
  }
  return handle;
}

CHAR16* GetDriveSizeSuffix(ByteSpan path) {
  if (!MeasureDevicePath(path)) return nullptr;
  auto* start = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(const_cast<UINT8*>(path.data()));
  EFI_HANDLE partition = LocateBlockIo(start);
  if (partition == nullptr) return nullptr;
  EFI_BLOCK_IO_PROTOCOL* disk = BlockIoOf(GetWholeDiskHandle(partition));
  if (disk == nullptr || disk->Media == nullptr || !disk->Media->MediaPresent) return nullptr;
  if (disk->Media->BlockSize == kUnknownBlockSize) return nullptr;
  const UINT64 megabytes = (UINT64{disk->Media->BlockSize} * (disk->Media->LastBlock + 1)) >> kMegabyteShift;
  auto* text = static_cast<CHAR16*>(EngineAllocateZeroPool(kSuffixBufferBytes));
  if (text != nullptr) FormatString(text, kSuffixBufferBytes / sizeof(CHAR16), u" (%dMB) ", megabytes);
  return text;
}

CHAR16* GetDevicePathSizeSuffix(ByteSpan path) {
  auto length = MeasureDevicePath(path);
  if (!length) return nullptr;
  for (ByteSpan rest = path.first(*length);;) {
    auto node = FirstDevicePathNode(rest);
    if (!node || (*node)[0] == END_DEVICE_PATH_TYPE) return nullptr;
    if (IsDriveNode(*node)) {
      if (CHAR16* suffix = GetDriveSizeSuffix(path)) return suffix;
    }
    rest = rest.subspan(node->size());
  }
}
