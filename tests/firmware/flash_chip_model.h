// A scripted byte-wide NOR flash chip for the hardware model: 4 KiB block
// erase (0x20, 0xD0), 256-byte buffered write (0xE8, count - 1, data, 0xD0),
// status reads with the ready bit, clear status (0x50) and read mode (0xFF).
// Programming only clears bits, as on the real part, so a block written
// without its erase reads back wrong. A command out of sequence is a fault.
#pragma once

#include <set>
#include <vector>

#include "tests/firmware/fault_log.h"
#include "tests/firmware/hardware_model.h"

class FlashChipModel : public MemoryDevice {
 public:
  static constexpr UINTN kBlock = 0x1000;
  static constexpr UINTN kBuffer = 0x100;

  FlashChipModel(FaultLog& faults, std::vector<UINT8> contents) : faults_(faults), data_(std::move(contents)) {}

  const std::vector<UINT8>& Contents() const { return data_; }
  UINTN Erases() const { return erases_; }
  UINTN BuffersWritten() const { return buffers_; }
  bool InReadMode() const { return mode_ == Mode::ReadArray; }
  // The erase of this block reports an erase error and leaves it as it was.
  void FailEraseOf(UINTN block) { failing_blocks_.insert(block); }
  // This byte no longer erases: it keeps reading 0.
  void WearOut(UINTN offset) { worn_.insert(offset); }

  UINT8 Read(UINT64 offset) override;
  void Write(UINT64 offset, UINT8 value) override;

 private:
  enum class Mode { ReadArray, Status, EraseSetup, BufferCount, BufferData, BufferConfirm };
  static constexpr UINT8 kReady = 0x80;
  static constexpr UINT8 kEraseError = 0x20;
  static constexpr UINT8 kSequenceError = 0x30;

  void Command(UINT64 offset, UINT8 value);
  void Erase(UINT64 offset);
  void Program(UINT64 offset, UINT8 value);
  void Misuse(const char* what, UINT64 offset);

  FaultLog& faults_;
  std::vector<UINT8> data_;
  Mode mode_ = Mode::ReadArray;
  UINT8 status_ = kReady;
  UINT64 buffer_start_ = 0;
  UINTN buffer_left_ = 0;
  UINTN erases_ = 0;
  UINTN buffers_ = 0;
  std::set<UINTN> failing_blocks_;
  std::set<UINTN> worn_;
};
