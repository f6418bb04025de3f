// A stand-in of what the board information and the fan model reach: the
// setup services' variable caches by name, and a monitor chip that records
// every register access in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/board/monitor_registers.h"
#include "platform/board/setup_services.h"
#include "tests/firmware/firmware_test.h"

struct RegisterAccess {
  char op;  // 'R' or 'W'
  UINT8 bank;
  UINT8 reg;
  UINT8 value;
  bool operator==(const RegisterAccess&) const = default;
};

class BoardFixture : public FirmwareTest {
 protected:
  BoardFixture();
  ~BoardFixture() override;
  // Gives back what the board information and the fan model hold, before
  // the check for leaks.
  void TearDown() override;

  // Puts a variable cache that FindVariableCacheByName finds.
  void PutCache(const std::u16string& name, std::vector<UINT8> bytes) { caches_[name] = std::move(bytes); }
  std::vector<UINT8>& Cache(const std::u16string& name) { return caches_.at(name); }
  void RemoveCache(const std::u16string& name) { caches_.erase(name); }
  void InstallSetupServices();
  void InstallRegisters();
  EFI_HANDLE Install(const EFI_GUID& protocol, void* interface);

  std::vector<RegisterAccess> accesses;
  UINT8 chip[3][256] = {};

 private:
  static EFI_STATUS EFIAPI FindCache(const CHAR16* name, const EFI_GUID* guid, UINT8** buffer, UINTN* size);
  static EFI_STATUS EFIAPI Read(UINT8 bank, UINT8 reg, UINT8* value);
  static EFI_STATUS EFIAPI Write(UINT8 bank, UINT8 reg, UINT8 value);

  std::map<std::u16string, std::vector<UINT8>> caches_;
  SETUP_SERVICES_PROTOCOL services_{};
  MONITOR_REGISTERS_PROTOCOL registers_{Read, Write};
  std::vector<std::pair<EFI_HANDLE, std::pair<const EFI_GUID*, void*>>> installed_;
};
