#include <new>

#include "boot/bootoptions.h"

// The model lives as long as the image; the boot code releases its buffers
// when it rebuilds the model, so no exit-time destructor is needed.
[[clang::no_destroy]] constinit BootOptionModel BootOptions;

bool OptionArray::Reserve(UINTN capacity) {
  PoolPtr<BootOptionRecord> grown = AllocateZeroed<BootOptionRecord>(capacity);
  if (!grown && capacity != 0) return false;
  for (UINTN i = 0; i < count_; ++i) {
    new (&grown.Get()[i]) BootOptionRecord(std::move(records_.Get()[i]));
    records_.Get()[i].~BootOptionRecord();
  }
  records_ = std::move(grown);
  capacity_ = capacity;
  return true;
}

BootOptionRecord* OptionArray::Append() {
  if (count_ == capacity_ && !Reserve(capacity_ + kOptionArrayStep)) return nullptr;
  return new (&records_.Get()[count_++]) BootOptionRecord{};
}

void OptionArray::Remove(UINTN index) {
  if (index >= count_) return;
  BootOptionRecord* records = records_.Get();
  for (UINTN i = index; i + 1 < count_; ++i) records[i] = std::move(records[i + 1]);
  records[--count_].~BootOptionRecord();
}

bool OptionArray::ShrinkToFit() { return count_ == capacity_ || Reserve(count_); }

void OptionArray::Clear() {
  for (BootOptionRecord& record : Records()) record.~BootOptionRecord();
  records_.Reset();
  count_ = 0;
  capacity_ = 0;
}

namespace {

BootOptionRecord* FindIn(const OptionArray& options, UINT16 number) {
  for (BootOptionRecord& record : options.Records()) {
    if (record.OptionNumber == number) return &record;
  }
  return nullptr;
}

}  // namespace

BootOptionRecord* FindBootOption(UINT16 number) { return FindIn(BootOptions.Boot, number); }
BootOptionRecord* FindDriverOption(UINT16 number) { return FindIn(BootOptions.Driver, number); }
