// The small boot and runtime services: copying and filling memory, CRC-32, the
// monotonic count, the watchdog and the configuration table. Services that
// a boot-service driver has no business calling (ExitBootServices, the
// virtual address map, capsules) are recorded as faults.
#pragma once

#include <vector>

#include "platform/uefi/system_table.h"
#include "tests/firmware/events.h"
#include "tests/firmware/fault_log.h"

class FakeBootMisc {
 public:
  FakeBootMisc(FaultLog& faults, FakeEvents& events, EFI_SYSTEM_TABLE& system);
  ~FakeBootMisc();
  FakeBootMisc(const FakeBootMisc&) = delete;
  FakeBootMisc& operator=(const FakeBootMisc&) = delete;

  void Install(EFI_BOOT_SERVICES& boot, EFI_RUNTIME_SERVICES& runtime);

  // The timeouts that SetWatchdogTimer was given, in seconds; 0 disables.
  const std::vector<UINTN>& WatchdogTimeouts() const { return watchdog_; }
  void* ConfigurationTable(const EFI_GUID& guid) const;

  EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table);
  EFI_STATUS SetWatchdogTimer(UINTN timeout);
  EFI_STATUS GetNextMonotonicCount(UINT64* count);
  void NotModelled(const char* service);

 private:
  void Publish();

  FaultLog& faults_;
  FakeEvents& events_;
  EFI_SYSTEM_TABLE& system_;
  std::vector<EFI_CONFIGURATION_TABLE> tables_;
  std::vector<UINTN> watchdog_;
  UINT64 monotonic_ = 0;
};

// The CRC-32 of the firmware tables (IEEE 802.3, reflected).
UINT32 Crc32(const void* data, UINTN size);
