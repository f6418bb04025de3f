#include "engine/grow_buffer.h"

EFI_STATUS GrowBuffer::Reserve(UINTN extra) {
  if (extra > ~UINTN{0} - used_) return EFI_OUT_OF_RESOURCES;
  const UINTN needed = used_ + extra;
  if (block_ && needed < capacity_) return EFI_SUCCESS;
  UINTN capacity = block_ ? capacity_ : first_;
  while (capacity <= needed) {
    // A step past the largest size a pool block can have fails below.
    if (capacity > ~UINTN{0} - step_) return EFI_OUT_OF_RESOURCES;
    capacity += step_;
  }
  PoolPtr<UINT8> grown = AllocateZeroed<UINT8>(capacity);
  if (!grown) return EFI_OUT_OF_RESOURCES;
  if (used_ != 0) __builtin_memcpy(grown.Get(), block_.Get(), used_);
  block_ = std::move(grown);
  capacity_ = capacity;
  return EFI_SUCCESS;
}

std::optional<UINTN> GrowBuffer::Append(const void* data, UINTN size, UINTN align) {
  const UINTN padding = (align - used_ % align) % align;
  if (EFI_ERROR(Reserve(padding + size))) return std::nullopt;
  const UINTN at = used_ + padding;
  if (size != 0) __builtin_memcpy(block_.Get() + at, data, size);
  used_ = at + size;
  return at;
}

EFI_STATUS GrowBuffer::SetUsed(UINTN size) {
  if (size > used_) {
    if (EFI_STATUS status = Reserve(size - used_); EFI_ERROR(status)) return status;
  }
  used_ = size;
  return EFI_SUCCESS;
}

PoolPtr<UINT8> GrowBuffer::Release() {
  used_ = 0;
  capacity_ = 0;
  return std::move(block_);
}

void GrowBuffer::Reset() {
  block_.Reset();
  used_ = 0;
  capacity_ = 0;
}

UINT32 OffsetList::Count() const {
  if (!buffer_.InUse()) return 0;
  UINT32 count;
  __builtin_memcpy(&count, buffer_.Data(), sizeof(count));
  return count;
}

UINT32 OffsetList::At(UINT32 index) const {
  UINT32 offset = 0;
  if (index < Count()) __builtin_memcpy(&offset, buffer_.Data() + 4 + 4 * UINTN{index}, sizeof(offset));
  return offset;
}

void OffsetList::SetAt(UINT32 index, UINT32 offset) {
  if (index < Count()) __builtin_memcpy(buffer_.Data() + 4 + 4 * UINTN{index}, &offset, sizeof(offset));
}

EFI_STATUS OffsetList::Start(UINT32 reserved) {
  buffer_.Reset();
  const UINT32 zero = 0;
  if (!buffer_.Append(&reserved, sizeof(reserved))) return EFI_OUT_OF_RESOURCES;
  for (UINT32 i = 0; i < reserved; ++i) {
    if (!buffer_.Append(&zero, sizeof(zero))) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

EFI_STATUS OffsetList::Push(UINT32 offset) {
  if (!buffer_.InUse()) {
    if (EFI_STATUS status = Start(0); EFI_ERROR(status)) return status;
  }
  if (!buffer_.Append(&offset, sizeof(offset))) return EFI_OUT_OF_RESOURCES;
  const UINT32 count = Count() + 1;
  __builtin_memcpy(buffer_.Data(), &count, sizeof(count));
  return EFI_SUCCESS;
}
