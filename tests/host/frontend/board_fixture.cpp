#include "tests/host/frontend/board_fixture.h"

#include "frontend/fan_model.h"
#include "frontend/system_info.h"

namespace {

BoardFixture* current = nullptr;

}  // namespace

BoardFixture::BoardFixture() {
  current = this;
  services_.FindVariableCacheByName = FindCache;
}

BoardFixture::~BoardFixture() { current = nullptr; }

void BoardFixture::TearDown() {
  ResetFanModel();
  FreeSataPortLines();
  ResetOcSettingsCopies();
  for (auto& [handle, p] : installed_) {
    IgnoreStatus(fake.Protocols().UninstallProtocolInterface(handle, p.first, p.second));
  }
  installed_.clear();
  FirmwareTest::TearDown();
}

EFI_HANDLE BoardFixture::Install(const EFI_GUID& protocol, void* interface) {
  EFI_HANDLE handle = nullptr;
  EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &protocol, interface), EFI_SUCCESS);
  installed_.push_back({handle, {&protocol, interface}});
  return handle;
}

void BoardFixture::InstallSetupServices() { Install(SETUP_SERVICES_PROTOCOL_GUID, &services_); }
void BoardFixture::InstallRegisters() { Install(MONITOR_REGISTERS_PROTOCOL_GUID, &registers_); }

EFI_STATUS EFIAPI BoardFixture::FindCache(const CHAR16* name, const EFI_GUID*, UINT8** buffer, UINTN* size) {
  const auto found = current->caches_.find(std::u16string(name));
  if (found == current->caches_.end()) return EFI_NOT_FOUND;
  *buffer = found->second.data();
  *size = found->second.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI BoardFixture::Read(UINT8 bank, UINT8 reg, UINT8* value) {
  *value = current->chip[bank][reg];
  current->accesses.push_back({'R', bank, reg, *value});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI BoardFixture::Write(UINT8 bank, UINT8 reg, UINT8 value) {
  current->chip[bank][reg] = value;
  current->accesses.push_back({'W', bank, reg, value});
  return EFI_SUCCESS;
}
