#include "board/flash/code_flash.h"

#include <optional>

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

enum class Command : UINT8 {
  BlockErase = 0x20,
  Confirm = 0xD0,
  BufferedWrite = 0xE8,
  ClearStatus = 0x50,
  ReadArray = 0xFF,
};

// Status register bits.
constexpr UINT8 kReady = 0x80;
constexpr UINT8 kFailureBits = 0x20 | 0x10 | 0x08 | 0x02;  // erase, program, voltage, locked

// A block erase takes well under a second on the parts that boards carry.
constexpr UINTN kPollStallMicroseconds = 10;
constexpr UINTN kMaxPolls = 200'000;

void Send(UINTN offset, Command command) { PhysicalWrite8(kCodeFlashBase + offset, static_cast<UINT8>(command)); }

// The status once the chip is ready, or nothing when it never gets there.
std::optional<UINT8> WaitReady(UINTN offset) {
  for (UINTN poll = 0; poll < kMaxPolls; ++poll) {
    const UINT8 status = PhysicalRead8(kCodeFlashBase + offset);
    if ((status & kReady) != 0) return status;
    IgnoreStatus(BootServices().Stall(kPollStallMicroseconds));
  }
  return std::nullopt;
}

// Turns the chip's status into ours and puts the chip back in read mode,
// whatever happened.
EFI_STATUS Finish(UINTN offset, std::optional<UINT8> status) {
  const bool failed = !status || (*status & kFailureBits) != 0;
  if (failed) Send(offset, Command::ClearStatus);
  Send(offset, Command::ReadArray);
  if (!status) return EFI_TIMEOUT;
  return failed ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

bool InFlash(UINTN offset, UINTN size) { return offset <= kCodeFlashSize && size <= kCodeFlashSize - offset; }

}  // namespace

EFI_STATUS EraseFlashBlock(UINTN offset) {
  if (offset % kFlashEraseBlock != 0 || !InFlash(offset, kFlashEraseBlock)) return EFI_INVALID_PARAMETER;
  Send(offset, Command::BlockErase);
  Send(offset, Command::Confirm);
  return Finish(offset, WaitReady(offset));
}

EFI_STATUS WriteFlashBuffer(UINTN offset, ByteSpan bytes) {
  if (bytes.empty() || !InFlash(offset, bytes.size())) return EFI_INVALID_PARAMETER;
  if (offset % kFlashWriteBuffer + bytes.size() > kFlashWriteBuffer) return EFI_INVALID_PARAMETER;
  Send(offset, Command::BufferedWrite);
  // The chip says through the ready bit when its buffer is free.
  if (auto ready = WaitReady(offset); !ready) return Finish(offset, ready);
  PhysicalWrite8(kCodeFlashBase + offset, static_cast<UINT8>(bytes.size() - 1));
  for (UINTN i = 0; i < bytes.size(); ++i) PhysicalWrite8(kCodeFlashBase + offset + i, bytes[i]);
  Send(offset, Command::Confirm);
  return Finish(offset, WaitReady(offset));
}

bool FlashHolds(UINTN offset, ByteSpan bytes) {
  if (!InFlash(offset, bytes.size())) return false;
  for (UINTN i = 0; i < bytes.size(); ++i) {
    if (PhysicalRead8(kCodeFlashBase + offset + i) != bytes[i]) return false;
  }
  return true;
}
