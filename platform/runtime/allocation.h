// Blocks of boot-services pool with a chosen alignment. Each block carries a
// small header just below the address handed out: where the pool block
// starts and how many bytes were asked for, so that free and realloc need
// nothing else. Pool blocks are only 8-byte aligned; larger alignments are
// reached by over-allocating.
#pragma once

#include <stddef.h>

void* AllocateAligned(size_t size, size_t alignment);
void FreeAligned(void* block);
// The size that was asked for when the block was allocated.
size_t AllocatedSize(const void* block);

// The alignment of malloc, enough for every fundamental type.
inline constexpr size_t kMallocAlignment = alignof(max_align_t);
