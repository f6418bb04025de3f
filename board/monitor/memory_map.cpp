#include "board/monitor/memory_map.h"

#include "platform/bytes.h"
#include "platform/owned.h"

namespace {

constexpr UINT64 kPageBytes = 4096;
constexpr UINT64 kMegabyte = 1024 * 1024;
constexpr UINT64 kModuleStepMb = 64;
constexpr UINTN kSpareDescriptors = 8;  // the map grows while the buffer is allocated

bool IsMemory(UINT32 type) {
  switch (type) {
    case EfiReservedMemoryType:
    case EfiUnusableMemory:
    case EfiMemoryMappedIO:
    case EfiMemoryMappedIOPortSpace:
      return false;
    default:
      return type < EfiMaxMemoryType;
  }
}

}  // namespace

UINT64 InstalledMemoryMb(std::span<const UINT8> map, UINTN descriptorSize) {
  if (descriptorSize < sizeof(EFI_MEMORY_DESCRIPTOR)) return 0;
  UINT64 pages = 0;
  for (UINTN at = 0; at + descriptorSize <= map.size(); at += descriptorSize) {
    const auto d = ReadAt<EFI_MEMORY_DESCRIPTOR>(map, at);
    if (d && IsMemory(d->Type)) pages += d->NumberOfPages;
  }
  const UINT64 mb = (pages * kPageBytes + kMegabyte - 1) / kMegabyte;
  return (mb + kModuleStepMb - 1) / kModuleStepMb * kModuleStepMb;
}

UINT64 ReadInstalledMemoryMb() {
  UINTN size = 0, key = 0, descriptorSize = 0;
  UINT32 version = 0;
  if (BootServices().GetMemoryMap(&size, nullptr, &key, &descriptorSize, &version) != EFI_BUFFER_TOO_SMALL) return 0;
  size += kSpareDescriptors * descriptorSize;
  PoolPtr<UINT8> map(static_cast<UINT8*>(AllocatePoolBlock(size)));
  if (!map) return 0;
  auto* descriptors = reinterpret_cast<EFI_MEMORY_DESCRIPTOR*>(map.Get());
  if (EFI_ERROR(BootServices().GetMemoryMap(&size, descriptors, &key, &descriptorSize, &version))) return 0;
  return InstalledMemoryMb({map.Get(), size}, descriptorSize);
}
