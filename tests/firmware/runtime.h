// The rest of the runtime services: a settable real-time clock and the
// reset request.
//
// ResetSystem cannot end a host process halfway through a test, so the fake
// records the request and returns to its caller. The code under test must
// treat the call as the end of its path (its own wrapper does not return on
// real hardware); a test reads Resets() to check what was asked and takes
// it with TakeResets(). Any reset left untaken fails the test at teardown,
// and a SetVariable after a reset is recorded as a fault, because real
// hardware never sees that write.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/firmware/fault_log.h"
#include "tests/firmware/variables.h"

class FakeRuntime {
 public:
  struct Reset {
    EFI_RESET_TYPE type;
    EFI_STATUS status;
    std::vector<UINT8> data;
  };

  explicit FakeRuntime(FakeVariables& variables);
  ~FakeRuntime();
  FakeRuntime(const FakeRuntime&) = delete;
  FakeRuntime& operator=(const FakeRuntime&) = delete;

  void Install(EFI_RUNTIME_SERVICES& services);

  void SetClock(const EFI_TIME& time) { time_ = time; }
  const EFI_TIME& Clock() const { return time_; }
  // Makes GetTime fail as a board with a dead clock battery does.
  void SetClockStatus(EFI_STATUS status) { clock_status_ = status; }
  const std::vector<Reset>& Resets() const { return resets_; }
  std::vector<Reset> TakeResets() { return std::exchange(resets_, {}); }

  EFI_STATUS GetTime(EFI_TIME* time, EFI_TIME_CAPABILITIES* capabilities);
  EFI_STATUS SetTime(const EFI_TIME* time);
  void ResetSystem(EFI_RESET_TYPE type, EFI_STATUS status, UINTN dataSize, const void* data);

 private:
  FakeVariables& variables_;
  EFI_TIME time_{.Year = 2026,
                 .Month = 12,
                 .Day = 29,
                 .Hour = 12,
                 .Minute = 0,
                 .Second = 0,
                 .Pad1 = 0,
                 .Nanosecond = 0,
                 .TimeZone = 0x07FF,
                 .Daylight = 0,
                 .Pad2 = 0};
  EFI_STATUS clock_status_ = EFI_SUCCESS;
  std::vector<Reset> resets_;
};

// Whether a time is one that the real-time clock accepts.
bool IsValidTime(const EFI_TIME& time);
