/*
 * AllocateAligned rounds up past room for a header and stores it right below the address it
 * returns; FreeAligned and AllocatedSize step back to that header, so they work only on such
 * addresses.
 */
#include "platform/runtime/allocation.h"

#include <stdint.h>

#include "platform/owned.h"

namespace {

struct BlockHeader {
  void* PoolBlock;
  size_t Size;
};

BlockHeader& HeaderOf(const void* block) {
  return *reinterpret_cast<BlockHeader*>(reinterpret_cast<uintptr_t>(block) - sizeof(BlockHeader));
}

}  // namespace

void* AllocateAligned(size_t size, size_t alignment) {
  if (alignment < kMallocAlignment) alignment = kMallocAlignment;
  if ((alignment & (alignment - 1)) != 0) return nullptr;
  size_t total = 0;
  if (__builtin_add_overflow(size, alignment + sizeof(BlockHeader), &total)) return nullptr;
  void* pool = AllocatePoolBlock(total);
  if (pool == nullptr) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(pool) + sizeof(BlockHeader);
  // With alignment 16 and a pool block at 0x1008, start is 0x1018, the block 0x1020 and its header
  // 0x1010.
  void* block = reinterpret_cast<void*>((start + alignment - 1) & ~(alignment - 1));
  HeaderOf(block) = {pool, size};
  return block;
}

void FreeAligned(void* block) {
  if (block != nullptr) FreePoolBlock(HeaderOf(block).PoolBlock);
}

size_t AllocatedSize(const void* block) { return HeaderOf(block).Size; }
