#include "tests/firmware/flash_chip_model.h"

#include <string>

UINT8 FlashChipModel::Read(UINT64 offset) {
  if (offset >= data_.size()) return 0xFF;
  return mode_ == Mode::ReadArray ? data_[offset] : status_;
}

void FlashChipModel::Write(UINT64 offset, UINT8 value) {
  if (offset >= data_.size()) return Misuse("write beyond the chip", offset);
  switch (mode_) {
    case Mode::ReadArray:
    case Mode::Status:
      return Command(offset, value);
    case Mode::EraseSetup:
      if (value != 0xD0) return Misuse("erase not confirmed", offset);
      return Erase(offset);
    case Mode::BufferCount:
      if (UINTN{value} + 1 > kBuffer - offset % kBuffer) return Misuse("buffer count beyond the buffer", offset);
      buffer_start_ = offset;
      buffer_left_ = UINTN{value} + 1;
      mode_ = Mode::BufferData;
      return;
    case Mode::BufferData:
      return Program(offset, value);
    case Mode::BufferConfirm:
      if (value != 0xD0) return Misuse("buffered write not confirmed", offset);
      ++buffers_;
      mode_ = Mode::Status;
      return;
  }
}

void FlashChipModel::Command(UINT64 offset, UINT8 value) {
  switch (value) {
    case 0x20:
      mode_ = Mode::EraseSetup;
      return;
    case 0xE8:
      mode_ = Mode::BufferCount;
      status_ |= kReady;
      return;
    case 0x50:
      status_ = kReady;
      return;
    case 0x70:
      mode_ = Mode::Status;
      return;
    case 0xFF:
      mode_ = Mode::ReadArray;
      return;
    default:
      return Misuse("unknown command", offset);
  }
}

void FlashChipModel::Erase(UINT64 offset) {
  const UINTN block = offset / kBlock;
  mode_ = Mode::Status;
  ++erases_;
  if (failing_blocks_.contains(block)) {
    status_ = kReady | kEraseError;
    return;
  }
  for (UINTN i = block * kBlock; i < (block + 1) * kBlock; ++i) data_[i] = worn_.contains(i) ? 0 : 0xFF;
  status_ = kReady;
}

void FlashChipModel::Program(UINT64 offset, UINT8 value) {
  if (offset < buffer_start_ || offset / kBuffer != buffer_start_ / kBuffer) {
    return Misuse("buffered data outside its buffer", offset);
  }
  data_[offset] &= value;
  if (--buffer_left_ == 0) mode_ = Mode::BufferConfirm;
}

void FlashChipModel::Misuse(const char* what, UINT64 offset) {
  faults_.Record(std::string("flash chip: ") + what + " at " + Hex(offset));
  status_ = kReady | kSequenceError;
  mode_ = Mode::Status;
}
