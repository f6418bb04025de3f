/*
 * Runs the driver's entry point on the fake firmware and checks what it installs, reads and keeps.
 * A test first decides which prerequisites exist, the four HII protocols and the setup data
 * section in the driver's file, and then calls Start. The results are read from the fake's
 * protocol database and from the engine's global tables. The setup data is a minimal blob built by
 * hand, so values that appear in it afterwards come from the start itself.
 */
#include <vector>

#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/upcalls.h"
#include "platform/board/post_manager.h"
#include "platform/uefi/simple_text_in.h"
#include "platform/uefi/simple_text_out.h"
#include "tests/firmware/fv_section_builder.h"
#include "tests/host/engine/engine_fixture.h"

namespace {

// The engine's start only locates these; no service of theirs runs here.
struct HiiStandIns {
  // Zero-initialised, so the function pointers are null and a service called by mistake would
  // crash the test instead of passing unnoticed.
  EFI_HII_FONT_PROTOCOL font{};
  EFI_HII_DATABASE_PROTOCOL database{};
  EFI_HII_STRING_PROTOCOL string{};
  EFI_HII_CONFIG_ROUTING_PROTOCOL routing{};
};

// A blob with every table present and empty, but for one variable that no
// store holds: the engine cannot run without variables.
std::vector<UINT8> EmptySetupData() {
  SetupDataHeader header{};
  const UINT32 tables = sizeof(SetupDataHeader);
  // Offsets count from the start of the blob. The screen strings take the first 16 bytes after the
  // header, and the 4 bytes at +16 are the page table, whose count of zero makes it empty.
  header.ScreenStringsOffset = tables;
  header.PageTableOffset = tables + 16;
  header.ControlAreaOffset = tables + 20;
  header.VariableTableOffset = tables + 36;
  // Both tables can share the word at +24, because each reads the same zero count from it.
  header.FormSetMatchTableOffset = tables + 24;
  header.SpecialVariableTableOffset = tables + 24;
  header.FormSetTableOffset = tables + 28;
  constexpr UINT32 kRecordOffset = 8;  // from the variable table, keeps the record 8-byte aligned
  VariableRecord record{};
  record.StoreFlags = kVariableUefi;
  // The copy leaves out the terminator; the zeroed record supplies it.
  std::ranges::copy(std::u16string_view(u"Setup"), record.Name);
  // Everything not copied in below stays zero, which is what makes the other tables empty.
  std::vector<UINT8> blob(header.VariableTableOffset + kRecordOffset + sizeof record, 0);
  __builtin_memcpy(blob.data(), &header, sizeof header);
  // The table is a count and then one offset per record: 1 record, 8 bytes from the table's start,
  // directly behind these two words.
  const UINT32 variables[] = {1, kRecordOffset};
  __builtin_memcpy(blob.data() + header.VariableTableOffset, variables, sizeof variables);
  __builtin_memcpy(blob.data() + header.VariableTableOffset + kRecordOffset, &record, sizeof record);
  return blob;
}

class StartupTest : public EngineTest {
 protected:
  void InstallHii() {
    for (auto [guid, interface] : {std::pair<const EFI_GUID*, void*>{&EFI_HII_FONT_PROTOCOL_GUID, &hii_.font},
                                   {&EFI_HII_DATABASE_PROTOCOL_GUID, &hii_.database},
                                   {&EFI_HII_STRING_PROTOCOL_GUID, &hii_.string},
                                   {&EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &hii_.routing}}) {
      // A null handle asks for a new one, so the four protocols end up on four separate handles.
      EFI_HANDLE handle = nullptr;
      ASSERT_EQ(fake.BootServices()->InstallProtocolInterface(&handle, guid, EFI_NATIVE_INTERFACE, interface),
                EFI_SUCCESS);
    }
  }
  void PutSetupData(const EFI_GUID& subtype, const std::vector<UINT8>& blob) {
    PutFreeformSection(fake.Volume(), FakeFirmware::kDriverFile, subtype, blob);
  }
  EFI_STATUS Start() { return SetupDriverEntry(fake.ImageHandle(), fake.SystemTable()); }

  HiiStandIns hii_;
};

TEST_F(StartupTest, WithoutTheSetupDataNothingIsInstalled) {
  InstallHii();
  // Counted after InstallHii, so the HII handles are part of the baseline and any further handle
  // would be the driver's.
  const UINTN handles = fake.Protocols().HandleCount();
  EXPECT_EQ(Start(), EFI_NOT_FOUND);
  EXPECT_EQ(fake.Protocols().HandleCount(), handles);
  EXPECT_TRUE(fake.Protocols().HandlesWith(POST_MANAGER_PROTOCOL_GUID).empty());
  EXPECT_TRUE(fake.Protocols().HandlesWith(EFI_FORM_BROWSER2_PROTOCOL_GUID).empty());
  // The fixture's teardown finds every pool block given back.
}

TEST_F(StartupTest, AMissingHiiProtocolStopsBeforeAnythingIsTaken) {
  EXPECT_EQ(Start(), EFI_NOT_FOUND);
  // The status is the same as for missing setup data; the read count is what shows that the start
  // gave up on the protocols before it turned to the volume.
  EXPECT_EQ(fake.Volume().Reads(), 0u);
}

TEST_F(StartupTest, OneHandleCarriesTheThreeServicesAndOneFormBrowserRemains) {
  InstallHii();
  // A browser that another driver installed earlier. After the start a single handle may carry the
  // protocol, and it must be the engine's own.
  EFI_FORM_BROWSER2_PROTOCOL earlier{};
  EFI_HANDLE earlierHandle = nullptr;
  ASSERT_EQ(fake.BootServices()->InstallProtocolInterface(&earlierHandle, &EFI_FORM_BROWSER2_PROTOCOL_GUID,
                                                          EFI_NATIVE_INTERFACE, &earlier),
            EFI_SUCCESS);
  // The first section of the file belongs to someone else: the next is read.
  const std::vector<UINT8> other(8, 0x5A);
  PutSetupData(EFI_HII_PACKAGE_LIST_PROTOCOL_GUID, other);
  PutSetupData(kSetupDataSectionGuid, EmptySetupData());

  ASSERT_EQ(Start(), EFI_SUCCESS);
  const auto managers = fake.Protocols().HandlesWith(POST_MANAGER_PROTOCOL_GUID);
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_NE(fake.Protocols().Interface(managers[0], BOOT_LOGO_INVALIDATE_PROTOCOL_GUID), nullptr);
  const auto browsers = fake.Protocols().HandlesWith(EFI_FORM_BROWSER2_PROTOCOL_GUID);
  ASSERT_EQ(browsers.size(), 1u);
  EXPECT_EQ(browsers[0], managers[0]);
  ASSERT_NE(SetupData.ScreenStrings, nullptr);
  // The blob holds zeros in these fields, so the ids 3, 4 and 22 were filled in by the start.
  EXPECT_EQ(SetupData.ScreenStrings->TitleId, 3);
  EXPECT_EQ(SetupData.ScreenStrings->VersionLineId, 4);
  EXPECT_EQ(SetupData.ScreenStrings->BannerLineId, 22);
  EXPECT_EQ(CurrentPostStatus, PostStatus::None);
}

TEST_F(StartupTest, ASecondCallKeepsTheFirstCallsTables) {
  InstallHii();
  PutSetupData(kSetupDataSectionGuid, EmptySetupData());
  ASSERT_EQ(Start(), EFI_SUCCESS);
  ReleaseImageLifetimeState();

  // A copy has the same contents at another address, so comparing pointers tells which table the
  // driver kept.
  EFI_SYSTEM_TABLE other = *fake.SystemTable();
  // Cleared to show that the second call fills the library's anchors again, and from the first
  // call's table rather than from the one passed in.
  LibraryServices = {};
  EXPECT_EQ(SetupDriverEntry(fake.ImageHandle(), &other), EFI_SUCCESS);
  EXPECT_EQ(EngineServices.SystemTable, fake.SystemTable());
  EXPECT_EQ(LibraryServices.SystemTable, fake.SystemTable());
  EXPECT_EQ(LibraryServices.BootServices, fake.BootServices());
}

}  // namespace
