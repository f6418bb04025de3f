// The few boot services that the update tool's unpacking and index code call:
// pool memory (counted, and able to fail a chosen allocation) and CRC-32,
// answered by zlib. Installed for the life of the object.
#pragma once

#include <zlib.h>

#include <cstdlib>
#include <set>

#include "platform/services.h"

class PoolStub {
 public:
  PoolStub() : saved_(LibraryServices) {
    services_.AllocatePool = &Allocate;
    services_.FreePool = &Free;
    services_.CalculateCrc32 = &Crc32;
    LibraryServices.BootServices = &services_;
    current_ = this;
  }
  ~PoolStub() {
    LibraryServices = saved_;
    current_ = nullptr;
  }
  PoolStub(const PoolStub&) = delete;
  PoolStub& operator=(const PoolStub&) = delete;

  size_t LiveBlocks() const { return live_.size(); }
  // The n-th allocation from now (1 is the next one) fails.
  void FailAllocation(int n) { failAt_ = allocations_ + n; }

 private:
  static EFI_STATUS Allocate(EFI_MEMORY_TYPE, UINTN size, void** buffer) {
    if (++current_->allocations_ == current_->failAt_) return EFI_OUT_OF_RESOURCES;
    *buffer = std::malloc(size == 0 ? 1 : size);
    current_->live_.insert(*buffer);
    return EFI_SUCCESS;
  }
  static EFI_STATUS Free(void* buffer) {
    if (current_->live_.erase(buffer) == 0) return EFI_INVALID_PARAMETER;
    std::free(buffer);
    return EFI_SUCCESS;
  }
  static EFI_STATUS Crc32(const void* data, UINTN size, UINT32* crc) {
    if (size == 0) return EFI_INVALID_PARAMETER;  // as the firmware's service does
    *crc = static_cast<UINT32>(crc32(0, static_cast<const Bytef*>(data), static_cast<uInt>(size)));
    return EFI_SUCCESS;
  }

  static inline PoolStub* current_ = nullptr;
  ServiceAnchors saved_;
  EFI_BOOT_SERVICES services_{};
  std::set<void*> live_;
  int allocations_ = 0;
  int failAt_ = 0;
};
