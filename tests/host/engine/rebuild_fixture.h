// The fake firmware with the board's setup data blob bound as the static
// tables, and package lists published into its HII database: a main form
// set like the board's and a form set of another driver.
#pragma once

#include <vector>

#include "engine/forms_rebuild.h"
#include "tests/firmware/firmware_test.h"
#include "tests/firmware/ifr_builder.h"

inline constexpr EFI_GUID kMainFormSet = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
inline constexpr EFI_GUID kOtherFormSet = {
    0x2E4C1D0B, 0x9A37, 0x4F60, {0x81, 0x5E, 0x3D, 0x27, 0xC9, 0x44, 0x0B, 0x6A}};
inline constexpr EFI_GUID kDynamicPageCountGuid = {
    0xB63BF800, 0xF267, 0x4F55, {0x92, 0x17, 0xE9, 0x7F, 0xB3, 0xB6, 0x98, 0x46}};
inline constexpr EFI_FORM_ID kMainForm = 10001;
inline constexpr EFI_FORM_ID kAdvancedForm = 0x2714;

IfrBuilder MainForms();
IfrBuilder OtherForms();

class RebuildTest : public FirmwareTest {
 protected:
  RebuildTest();
  void TearDown() override;
  EFI_HII_HANDLE Publish(const IfrBuilder& ifr);
  PageRecord& Page(UINT32 index);
  std::vector<UINT32> PagesOf(EFI_HII_HANDLE handle);
  UINT64 DynamicPageCount();

 private:
  ServiceAnchors savedServices_{};
  UINT32 published_ = 0;
};
