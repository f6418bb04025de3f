// Short-form hard-drive paths: a partition named by its number and its
// signature alone, wherever its disk is attached.
#include "boot/launch.h"
#include "engine/engine.h"
#include "platform/owned.h"
#include "platform/uefi/block_io.h"

namespace {

constexpr UINTN kPartitionNumberOffset = 4;
constexpr UINTN kSignatureOffset = 24;
constexpr UINTN kSignatureSize = 16;
constexpr UINTN kSignatureTypeOffset = 41;
constexpr UINTN kHardDriveNodeLength = 42;

bool IsHardDriveNode(ByteSpan node) {
  return node.size() >= kHardDriveNodeLength && node[0] == MEDIA_DEVICE_PATH && node[1] == MEDIA_HARDDRIVE_DP;
}

// The handle's path with the short-form path's nodes after its first.
EFI_DEVICE_PATH_PROTOCOL* JoinPaths(ByteSpan partition, ByteSpan shortForm, UINTN firstNodeLength) {
  const UINTN head = partition.size() - sizeof(kEndDevicePathNode);
  const ByteSpan tail = shortForm.subspan(firstNodeLength);
  auto* joined = static_cast<UINT8*>(EngineAllocatePool(head + tail.size()));
  if (joined == nullptr) return nullptr;
  __builtin_memcpy(joined, partition.data(), head);
  __builtin_memcpy(joined + head, tail.data(), tail.size());
  return reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(joined);
}

}  // namespace

bool HardDriveNodesMatch(ByteSpan partitionNode, ByteSpan shortFormNode) {
  if (!IsHardDriveNode(partitionNode) || !IsHardDriveNode(shortFormNode)) return false;
  const ByteSpan a = partitionNode;
  const ByteSpan b = shortFormNode;
  auto same = [&](UINTN offset, UINTN size) { return CompareMem(a.data() + offset, b.data() + offset, size) == 0; };
  return same(kPartitionNumberOffset, sizeof(UINT32)) && a[kSignatureTypeOffset] == b[kSignatureTypeOffset] &&
         same(kSignatureOffset, kSignatureSize);
}

EFI_DEVICE_PATH_PROTOCOL* ExpandHardDriveShortFormPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const ByteSpan shortForm = DevicePathSpan(path);
  auto shortNode = FirstDevicePathNode(shortForm);
  if (!shortNode) return nullptr;
  HandleBuffer handles = HandleBuffer::Locate(EFI_BLOCK_IO_PROTOCOL_GUID);
  for (EFI_HANDLE handle : handles.Handles()) {
    auto* blockIo = HandleProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle, EFI_BLOCK_IO_PROTOCOL_GUID);
    if (blockIo == nullptr || blockIo->Media == nullptr || !blockIo->Media->LogicalPartition) continue;
    const ByteSpan partition =
        DevicePathSpan(HandleProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID));
    auto last = LastDevicePathNode(partition);
    if (last && HardDriveNodesMatch(*last, *shortNode)) return JoinPaths(partition, shortForm, shortNode->size());
  }
  return nullptr;
}
