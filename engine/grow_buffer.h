// A pool buffer that grows in fixed steps, for the parser's work tables.
// Growth copies into a new zero-filled block, so bytes past the used size
// always read as 0; a failed allocation leaves the buffer as it was.
#pragma once

#include <optional>

#include "platform/owned.h"

class GrowBuffer {
 public:
  constexpr GrowBuffer(UINTN firstSize, UINTN step) : first_(firstSize), step_(step) {}
  GrowBuffer(const GrowBuffer&) = delete;
  GrowBuffer& operator=(const GrowBuffer&) = delete;

  UINT8* Data() const { return block_.Get(); }
  UINTN Used() const { return used_; }
  UINTN Capacity() const { return capacity_; }
  bool InUse() const { return static_cast<bool>(block_); }

  // Makes room for `extra` more bytes behind the used ones.
  EFI_STATUS Reserve(UINTN extra);
  // Appends bytes at the next multiple of `align`; gives their offset.
  std::optional<UINTN> Append(const void* data, UINTN size, UINTN align = 1);
  // Marks `size` bytes from the start as used, growing to hold them.
  EFI_STATUS SetUsed(UINTN size);
  // Gives the block to the caller; the buffer is empty afterwards.
  PoolPtr<UINT8> Release();
  void Reset();

 private:
  PoolPtr<UINT8> block_;
  UINTN used_ = 0;
  UINTN capacity_ = 0;
  UINTN first_;
  UINTN step_;
};

// A table of UINT32 offsets behind a UINT32 count, as the page, variable
// and form-set tables keep them.
class OffsetList {
 public:
  constexpr OffsetList(UINTN firstSize, UINTN step) : buffer_(firstSize, step) {}

  UINT32 Count() const;
  UINT32 At(UINT32 index) const;
  void SetAt(UINT32 index, UINT32 offset);
  EFI_STATUS Push(UINT32 offset);
  // Starts the list with `reserved` entries of 0 (the root page's slot).
  EFI_STATUS Start(UINT32 reserved);
  bool InUse() const { return buffer_.InUse(); }
  UINTN ByteSize() const { return buffer_.Used(); }
  const UINT8* Data() const { return buffer_.Data(); }
  void Reset() { buffer_.Reset(); }

 private:
  GrowBuffer buffer_;
};
