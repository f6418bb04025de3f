// Parses forms packages built with the IFR builder against the fake
// firmware, and reads back the work tables that the parse filled.
#pragma once

#include <vector>

#include "board/forms/ifr_builder.h"
#include "engine/form_parse.h"
#include "engine/parse_tables.h"
#include "engine/refresh_events.h"
#include "tests/firmware/firmware_test.h"

inline constexpr EFI_GUID kBoardFormSet = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
inline constexpr EFI_GUID kStoreGuid = {0x1E2D3C4B, 0x5A69, 0x4788, {0x96, 0xA5, 0xB4, 0xC3, 0xD2, 0xE1, 0xF0, 0x0F}};
inline const EFI_HII_HANDLE kPackageHandle = reinterpret_cast<EFI_HII_HANDLE>(0x4000);

class ParseTest : public FirmwareTest {
 protected:
  void TearDown() override {
    ReleaseRefreshEventTable();
    ResetWorkTables();
    ParseSettings = {};
    FirmwareTest::TearDown();
  }

  // Parses the builder's forms package; the bytes stay alive for the test.
  EFI_STATUS Parse(const IfrBuilder& ifr, EFI_HII_HANDLE handle = kPackageHandle) {
    packages_.push_back(ifr.FormsPackage());
    return ParseBytes(packages_.back(), handle);
  }
  EFI_STATUS ParseBytes(std::vector<UINT8>& bytes, EFI_HII_HANDLE handle = kPackageHandle) {
    FormSetHandleRecord entry{bytes.data(), bytes.size(), handle, 0, 0, 0, 0};
    EFI_STATUS status = ParseFormSet(entry);
    EXPECT_EQ(entry.Parsed, 1);
    return status;
  }
  // Where an opcode of the last package lies, from its builder offset.
  const UINT8* At(UINTN offset) const { return packages_.back().data() + sizeof(EFI_HII_PACKAGE_HEADER) + offset; }

  UINT32 PageCount() const { return WorkTables.pageOffsets.Count(); }
  const PageRecord& Page(UINT32 index) const {
    return *reinterpret_cast<const PageRecord*>(WorkTables.pages.Data() + WorkTables.pageOffsets.At(index));
  }
  const ControlRecord& Control(UINT32 page, UINT32 position) const {
    return *ControlAt(Page(page).ControlOffsets[position]);
  }
  std::vector<ControlType> TypesOn(UINT32 page) const {
    std::vector<ControlType> types;
    for (UINT32 i = 0; i < Page(page).ControlCount; ++i) types.push_back(TypeOf(Control(page, i)));
    return types;
  }
  // The default bytes behind a control's head: manufacturing, standard,
  // entries.
  const UINT8* Defaults(const ControlRecord& c) const { return reinterpret_cast<const UINT8*>(&c + 1); }

 private:
  std::vector<std::vector<UINT8>> packages_;
};
