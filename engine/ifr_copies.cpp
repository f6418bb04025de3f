#include "engine/ifr_copies.h"

#include "platform/owned.h"

namespace {

struct CopyExtent {
  const UINT8* start;
  UINTN size;
};

// A few dozen copies live at once (the rows of the list pages and the
// rewritten order lists), so a plain array that grows suffices. It goes
// with the last copy.
struct CopyTable {
  PoolPtr<CopyExtent> extents;
  UINTN count = 0;
  UINTN capacity = 0;
};
[[clang::no_destroy]] constinit CopyTable Copies;

constexpr UINTN kGrowth = 16;

bool Grow() {
  const UINTN capacity = Copies.capacity + kGrowth;
  PoolPtr<CopyExtent> grown = AllocateZeroed<CopyExtent>(capacity);
  if (!grown) return false;
  for (UINTN i = 0; i < Copies.count; ++i) grown.Get()[i] = Copies.extents.Get()[i];
  Copies.extents = std::move(grown);
  Copies.capacity = capacity;
  return true;
}

}  // namespace

bool RegisterIfrCopy(const UINT8* start, UINTN size) {
  if (start == nullptr || size == 0) return false;
  if (Copies.count == Copies.capacity && !Grow()) return false;
  Copies.extents.Get()[Copies.count++] = {start, size};
  return true;
}

ByteSpan IfrCopyBytesFrom(const UINT8* opcode) {
  for (UINTN i = 0; i < Copies.count; ++i) {
    const CopyExtent& copy = Copies.extents.Get()[i];
    if (opcode >= copy.start && opcode < copy.start + copy.size) {
      return ByteSpan(opcode, static_cast<UINTN>(copy.start + copy.size - opcode));
    }
  }
  return {};
}

void ForgetIfrCopy(const UINT8* start) {
  for (UINTN i = 0; i < Copies.count; ++i) {
    if (Copies.extents.Get()[i].start != start) continue;
    Copies.extents.Get()[i] = Copies.extents.Get()[--Copies.count];
    break;
  }
  if (Copies.count == 0) {
    Copies.extents.Reset();
    Copies.capacity = 0;
  }
}

void FreeIfrCopy(UINT8* block) {
  if (block == nullptr) return;
  ForgetIfrCopy(block);
  FreePoolBlock(block);
}
