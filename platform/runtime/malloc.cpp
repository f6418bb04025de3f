// The C allocation functions, over boot-services pool.
#include <stdlib.h>
#include <string.h>

#include "platform/runtime/allocation.h"

extern "C" {

void* malloc(size_t size) { return AllocateAligned(size, kMallocAlignment); }

void* calloc(size_t count, size_t size) {
  size_t total = 0;
  if (__builtin_mul_overflow(count, size, &total)) return nullptr;
  void* block = malloc(total);
  if (block != nullptr) memset(block, 0, total);
  return block;
}

void* realloc(void* block, size_t size) {
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    free(block);
    return nullptr;
  }
  void* moved = malloc(size);
  // On failure the old block stays valid, as the caller expects.
  if (moved == nullptr) return nullptr;
  const size_t kept = AllocatedSize(block);
  memcpy(moved, block, kept < size ? kept : size);
  free(block);
  return moved;
}

void free(void* block) { FreeAligned(block); }

}  // extern "C"
