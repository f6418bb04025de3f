#include "tests/firmware/pool.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/firmware/events.h"

namespace {

FakePool* current = nullptr;

constexpr UINTN kPageSize = 4096;
// Fresh pool is not zeroed on real firmware; a fixed pattern makes code that
// reads before it writes fail the same way on every run.
constexpr int kFreshPoolPattern = 0xAF;
// AllocatePool and FreePool may not be called above TPL_NOTIFY.
constexpr EFI_TPL kHighestPoolTpl = TPL_NOTIFY;

bool IsPoolType(EFI_MEMORY_TYPE type) {
  return type < EfiMaxMemoryType && type != EfiConventionalMemory && type != EfiPersistentMemory;
}

EFI_STATUS EFIAPI AllocatePoolThunk(EFI_MEMORY_TYPE type, UINTN size, void** buffer) {
  return current->AllocatePool(type, size, buffer);
}
EFI_STATUS EFIAPI FreePoolThunk(void* buffer) { return current->FreePool(buffer); }
EFI_STATUS EFIAPI AllocatePagesThunk(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages,
                                     EFI_PHYSICAL_ADDRESS* memory) {
  return current->AllocatePages(type, memoryType, pages, memory);
}
EFI_STATUS EFIAPI FreePagesThunk(EFI_PHYSICAL_ADDRESS memory, UINTN pages) { return current->FreePages(memory, pages); }

}  // namespace

FakePool::FakePool(FaultLog& faults, const FakeEvents& events) : faults_(faults), events_(events) { current = this; }

// Whatever the code under test leaked is released here, after the fixture
// has counted it, so that one leak does not cascade into sanitizer reports.
FakePool::~FakePool() {
  for (auto& [block, info] : blocks_) std::free(const_cast<void*>(block));
  for (auto& [address, count] : pages_) std::free(reinterpret_cast<void*>(address));
  current = nullptr;
}

void FakePool::Install(EFI_BOOT_SERVICES& services) {
  services.AllocatePool = AllocatePoolThunk;
  services.FreePool = FreePoolThunk;
  services.AllocatePages = AllocatePagesThunk;
  services.FreePages = FreePagesThunk;
}

UINTN FakePool::LiveBytes() const {
  UINTN bytes = 0;
  for (auto& [block, info] : blocks_) bytes += info.size;
  return bytes;
}

UINTN FakePool::LivePages() const {
  UINTN count = 0;
  for (auto& [address, pages] : pages_) count += pages;
  return count;
}

bool FakePool::TakeAllocationFailure() {
  ++allocations_;
  if (fail_countdown_ == 0) return false;
  return --fail_countdown_ == 0;
}

// Real firmware asserts here; the fake records it and serves the call, so
// that the test's own checks still see what the code went on to do.
void FakePool::CheckPriority(const char* service) {
  if (events_.CurrentTpl() <= kHighestPoolTpl) return;
  faults_.Record(std::string(service) + " called at TPL " + std::to_string(events_.CurrentTpl()));
}

void* FakePool::Allocate(UINTN size) {
  // Zero-size blocks are valid, distinct pointers on real firmware.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) return nullptr;
  std::memset(block, kFreshPoolPattern, size);
  blocks_.emplace(block, Block{size, EfiBootServicesData});
  return block;
}

void* FakePool::AllocateCopy(const void* data, UINTN size) {
  void* block = Allocate(size);
  if (block != nullptr && size != 0) std::memcpy(block, data, size);
  return block;
}

EFI_STATUS FakePool::AllocatePool(EFI_MEMORY_TYPE type, UINTN size, void** buffer) {
  if (buffer == nullptr || !IsPoolType(type)) return EFI_INVALID_PARAMETER;
  CheckPriority("AllocatePool");
  if (TakeAllocationFailure()) return EFI_OUT_OF_RESOURCES;
  void* block = Allocate(size);
  if (block == nullptr) return EFI_OUT_OF_RESOURCES;
  blocks_[block].type = type;
  *buffer = block;
  return EFI_SUCCESS;
}

EFI_STATUS FakePool::FreePool(void* buffer) {
  CheckPriority("FreePool");
  auto found = blocks_.find(buffer);
  if (found == blocks_.end()) {
    faults_.Record("FreePool of " + Hex(buffer) + " which is not a live pool block");
    return EFI_INVALID_PARAMETER;
  }
  blocks_.erase(found);
  std::free(buffer);
  return EFI_SUCCESS;
}

EFI_STATUS FakePool::AllocatePages(EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, UINTN pages,
                                   EFI_PHYSICAL_ADDRESS* memory) {
  if (memory == nullptr || type >= MaxAllocateType || !IsPoolType(memoryType)) return EFI_INVALID_PARAMETER;
  if (pages == 0) return EFI_INVALID_PARAMETER;
  CheckPriority("AllocatePages");
  // The host cannot place memory at a chosen address.
  if (type == AllocateAddress) return EFI_NOT_FOUND;
  if (TakeAllocationFailure()) return EFI_OUT_OF_RESOURCES;
  void* block = std::aligned_alloc(kPageSize, pages * kPageSize);
  if (block == nullptr) return EFI_OUT_OF_RESOURCES;
  auto address = reinterpret_cast<EFI_PHYSICAL_ADDRESS>(block);
  if (type == AllocateMaxAddress && address + pages * kPageSize - 1 > *memory) {
    std::free(block);
    return EFI_NOT_FOUND;
  }
  std::memset(block, kFreshPoolPattern, pages * kPageSize);
  pages_.emplace(address, pages);
  *memory = address;
  return EFI_SUCCESS;
}

EFI_STATUS FakePool::FreePages(EFI_PHYSICAL_ADDRESS memory, UINTN pages) {
  auto found = pages_.find(memory);
  if (found == pages_.end() || found->second != pages) {
    faults_.Record("FreePages of " + Hex(memory) + " (" + std::to_string(pages) +
                   " pages) which is not a live page range");
    return found == pages_.end() ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
  }
  pages_.erase(found);
  std::free(reinterpret_cast<void*>(memory));
  return EFI_SUCCESS;
}
