// Boot tests run against the fake firmware with the engine's anchors on
// it, a collation protocol that matches like the firmware's, and builders
// for load options and device paths.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "boot/bootoptions.h"
#include "engine/ifr_records.h"
#include "engine/setup_data.h"
#include "platform/uefi/unicode_collation.h"
#include "tests/firmware/firmware_test.h"

class BootTest : public FirmwareTest {
 protected:
  BootTest();
  ~BootTest() override;
  void TearDown() override;

  // Makes a live variable table of `count` entries, each a two-byte UEFI
  // variable named "Unused" and a letter until `fill` changes it; the
  // engine's tables are given back when the test ends.
  void BindVariableTable(UINT32 count, const std::function<void(UINT32, VariableRecord&)>& fill);

  void PutOption(const std::u16string& name, UINT32 attributes, const std::u16string& description,
                 const std::vector<UINT8>& paths, const std::vector<UINT8>& optional = {});
  void PutOrder(const std::vector<UINT16>& order);
  std::vector<UINT16> StoredOrder();

 private:
  std::vector<UINT8> variableTable_;
  SetupDataTables savedSetupData_{};
  bool tableBound_ = false;
};

// A collation protocol whose pattern match is the firmware's.
EFI_UNICODE_COLLATION_PROTOCOL& TestCollation();

std::vector<UINT8> LoadOptionBytes(UINT32 attributes, const std::u16string& description,
                                   const std::vector<UINT8>& paths, const std::vector<UINT8>& optional = {});
// Nodes: {type, subtype, payload}; the end node is appended.
std::vector<UINT8> PathOf(std::initializer_list<std::vector<UINT8>> nodes);
std::vector<UINT8> Node(UINT8 type, UINT8 subType, std::vector<UINT8> payload = {});
std::vector<UINT8> FileNode(const std::u16string& name);
