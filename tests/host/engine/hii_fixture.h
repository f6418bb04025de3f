// A driver that serves one varstore through the config router or its own
// ConfigAccess, on top of the fake firmware: the engine's HII anchors point
// at a database that knows its package list, and every configuration
// string that reaches the driver is kept for the test to read.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ifr_records.h"
#include "tests/firmware/firmware_test.h"

struct HiiVarStoreAccess;

class HiiVarStoreTest : public FirmwareTest {
 protected:
  friend struct HiiVarStoreAccess;
  static constexpr EFI_GUID kStoreGuid = {0x6B1C2D3E, 0x4F50, 0x4A61, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
  static constexpr UINT64 kPackageList = 0x5A00;

  HiiVarStoreTest();
  ~HiiVarStoreTest() override;

  VariableRecord Record(std::u16string_view name, UINT16 size, UINT32 flags = 0) const;
  std::u16string Header(std::u16string_view name) const;

  // What the router and the driver received, and what they answer.
  std::vector<std::u16string> routed;
  std::vector<std::u16string> requests;
  std::u16string response;
  EFI_STATUS answer = EFI_SUCCESS;
  // The callback flag and handle seen by the driver while it was asked.
  UINT8 flagSeen = 0;
  UINT64 handleSeen = 0;

  EFI_HANDLE driver = nullptr;
  // The driver's ConfigAccess, for tests that give it a Callback.
  EFI_HII_CONFIG_ACCESS_PROTOCOL& Access() { return access_; }

 private:
  EFI_HII_DATABASE_PROTOCOL database_{};
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing_{};
  EFI_HII_CONFIG_ACCESS_PROTOCOL access_{};
  HiiProtocolSet saved_{};
  ServiceAnchors savedServices_{};
};
