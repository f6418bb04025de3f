// A small variable table bound as the live one, on top of the varstore
// driver of hii_fixture.h: "Setup" (0) as a UEFI variable, the language
// (1), the user-defaults image (3), fillers up to the HII buffer store
// "Store" (16) and a cache-only variable (17). Three languages are offered.
#pragma once

#include <string>
#include <vector>

#include "engine/forms_sources.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "tests/host/engine/hii_fixture.h"

class VariablesTest : public HiiVarStoreTest {
 protected:
  static constexpr EFI_GUID kSetupGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
  static constexpr EFI_GUID kGlobalGuid = {
      0x8BE4DF61, 0x93CA, 0x11D2, {0xAA, 0x0D, 0x00, 0xE0, 0x98, 0x03, 0x2B, 0x8C}};
  static constexpr UINT32 kSetup = 0;
  static constexpr UINT32 kLanguage = 1;
  static constexpr UINT32 kUserDefaults = 3;
  static constexpr UINT32 kStore = 16;
  static constexpr UINT32 kScratch = 17;
  static constexpr UINT32 kCount = 18;

  VariablesTest();
  ~VariablesTest() override;
  // The caches are released before the fixture counts the pool blocks.
  void TearDown() override;

  VariableRecord& At(UINT32 index) { return *VariableRecordAt(index); }
  std::vector<UINT8> Cached(UINT32 index) const;
  std::vector<UINT8> Stored(std::u16string_view name, const EFI_GUID& guid) const;
  // Serves the HII store with these bytes.
  void ServeStore(const std::vector<UINT8>& bytes);

 private:
  std::vector<UINT8> table_;
  SetupDataTables savedTables_{};
  LanguageList savedLanguages_{};
  FormsSources savedForms_{};
  std::vector<LanguageRecord> languages_;
};
