// operator new and delete in all their forms. There are no exceptions: the
// throwing forms report an exhausted pool and halt, so code whose sizes come
// from outside uses the nothrow forms and tests the result.
#include <new>

#include "platform/runtime/allocation.h"
#include "platform/runtime/halt.h"

namespace {

// Never returns null, because HaltWithMessage does not come back; a new expression with a throwing
// form constructs the object without testing the address. The same halt and message also meet a
// size that overflows once the header and alignment are added, and an alignment that is not a
// power of two.
void* AllocateOrHalt(std::size_t size, std::size_t alignment) {
  void* block = AllocateAligned(size, alignment);
  if (block == nullptr) HaltWithMessage("out of pool memory in operator new");
  return block;
}

}  // namespace

// A size of zero still gets a block of its own, since AllocateAligned adds room for the header.
void* operator new(std::size_t size) { return AllocateOrHalt(size, kMallocAlignment); }
void* operator new[](std::size_t size) { return AllocateOrHalt(size, kMallocAlignment); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrHalt(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrHalt(size, static_cast<std::size_t>(alignment));
}

// Being noexcept, these forms may return null, and the new expression then skips the constructor
// and yields null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateAligned(size, kMallocAlignment); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, kMallocAlignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, static_cast<std::size_t>(alignment));
}

// Every form of delete ends in FreeAligned, which finds the pool block through the header, so the
// size and alignment arguments go unused and null is ignored.
void operator delete(void* block) noexcept { FreeAligned(block); }
void operator delete[](void* block) noexcept { FreeAligned(block); }
void operator delete(void* block, std::size_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::size_t) noexcept { FreeAligned(block); }
void operator delete(void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { FreeAligned(block); }
// The language pairs these with the nothrow forms of new for a constructor that throws; a plain
// delete expression does not choose them.
void operator delete(void* block, const std::nothrow_t&) noexcept { FreeAligned(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { FreeAligned(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }
