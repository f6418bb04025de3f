// The in-process firmware of the host build: one object per test that owns
// the system table, the boot and runtime services and every fake service
// behind them, and that points LibraryServices at them for its lifetime.
// Only one exists at a time.
#pragma once

#include "platform/uefi/loaded_image.h"
#include "tests/firmware/boot_misc.h"
#include "tests/firmware/events.h"
#include "tests/firmware/fault_log.h"
#include "tests/firmware/pool.h"
#include "tests/firmware/protocols.h"
#include "tests/firmware/runtime.h"
#include "tests/firmware/variables.h"

class FakeFirmware {
 public:
  FakeFirmware();
  ~FakeFirmware();
  FakeFirmware(const FakeFirmware&) = delete;
  FakeFirmware& operator=(const FakeFirmware&) = delete;

  EFI_SYSTEM_TABLE* SystemTable() { return &system_; }
  EFI_BOOT_SERVICES* BootServices() { return &boot_; }
  EFI_RUNTIME_SERVICES* RuntimeServices() { return &runtime_; }
  // The handle of the driver image under test, with its loaded-image protocol.
  EFI_HANDLE ImageHandle() const { return image_handle_; }
  EFI_LOADED_IMAGE_PROTOCOL& LoadedImage() { return loaded_image_; }

  FaultLog& Faults() { return faults_; }
  FakePool& Pool() { return pool_; }
  FakeEvents& Events() { return events_; }
  FakeProtocols& Protocols() { return protocols_; }
  FakeVariables& Variables() { return variables_; }
  FakeRuntime& Runtime() { return runtime_services_; }
  FakeBootMisc& Misc() { return misc_; }

  void AdvanceClock(UINT64 milliseconds) { events_.AdvanceClock(milliseconds); }
  void FailAllocation(UINTN n) { pool_.FailAllocation(n); }
  void FailVariableWrite(UINTN n) { variables_.FailVariableWrite(n); }

 private:
  void InstallImage();

  EFI_BOOT_SERVICES boot_{};
  EFI_RUNTIME_SERVICES runtime_{};
  EFI_SYSTEM_TABLE system_{};
  FaultLog faults_;
  FakeEvents events_{faults_};
  FakePool pool_{faults_, events_};
  FakeProtocols protocols_{faults_, pool_, events_};
  FakeVariables variables_{faults_};
  FakeRuntime runtime_services_{variables_};
  FakeBootMisc misc_{faults_, events_, system_};
  EFI_LOADED_IMAGE_PROTOCOL loaded_image_{};
  EFI_HANDLE image_handle_ = nullptr;
};
