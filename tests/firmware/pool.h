// Pool and page memory. Blocks come from malloc, so that AddressSanitizer
// sees every overrun; the fake keeps their sizes in a table of its own, so an
// unknown pointer is recognised without reading memory around it.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/uefi/system_table.h"
#include "tests/firmware/fault_log.h"

class FakeEvents;

class FakePool {
 public:
  FakePool(FaultLog& faults, const FakeEvents& events);
  ~FakePool();
  FakePool(const FakePool&) = delete;
  FakePool& operator=(const FakePool&) = delete;

  void Install(EFI_BOOT_SERVICES& services);

  // Makes the n-th allocation from now fail (1 is the next one), pool or pages.
  void FailAllocation(UINTN n) { fail_countdown_ = n; }
  UINTN LiveBlocks() const { return blocks_.size(); }
  UINTN LiveBytes() const;
  UINTN LivePages() const;
  UINTN Allocations() const { return allocations_; }
  bool IsLiveBlock(const void* block) const { return blocks_.contains(block); }

  // The fake's own services hand out pool as the firmware does, freed by the caller.
  void* Allocate(UINTN size);
  void* AllocateCopy(const void* data, UINTN size);

  EFI_STATUS AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer);
  EFI_STATUS FreePool(void* buffer);
  EFI_STATUS AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages,
                           EFI_PHYSICAL_ADDRESS* memory);
  EFI_STATUS FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages);

 private:
  bool TakeAllocationFailure();
  void CheckPriority(const char* service);

  struct Block {
    UINTN size;
    EFI_MEMORY_TYPE type;
  };

  FaultLog& faults_;
  const FakeEvents& events_;
  std::unordered_map<const void*, Block> blocks_;
  std::unordered_map<EFI_PHYSICAL_ADDRESS, UINTN> pages_;
  UINTN fail_countdown_ = 0;
  UINTN allocations_ = 0;
};
