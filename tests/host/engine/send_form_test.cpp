// SendForm over the fake firmware's HII database: which package lists a
// session takes, and the POST state and priority that it leaves behind.
#include "boot/post_state.h"
#include "engine/console_notify.h"
#include "engine/engine.h"
#include "engine/form_browser.h"
#include "engine/form_parse.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/host/engine/rebuild_fixture.h"

namespace {

constexpr EFI_GUID kStringsOnly = {0x6D21A0F4, 0x3B5C, 0x4E17, {0x9A, 0x08, 0x7E, 0x41, 0xC2, 0x5D, 0x93, 0xB6}};

// The console was set up at POST, as it is before any driver calls.
class SendFormTest : public RebuildTest {
 protected:
  SendFormTest() { Console.Ready = true; }
  EFI_HII_HANDLE PublishStrings() {
    const std::vector<UINT8> list = HiiPackageListBuilder(kStringsOnly).Strings("en-US", {{1, u"Text"}}).Build();
    EFI_HII_HANDLE handle = nullptr;
    EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                                nullptr, &handle),
              EFI_SUCCESS);
    return handle;
  }
  EFI_STATUS Send(std::vector<EFI_HII_HANDLE> handles, EFI_GUID* guid = nullptr) {
    return SendForm(nullptr, handles.empty() ? nullptr : handles.data(), handles.size(), guid, 0, nullptr, nullptr);
  }
  // Calls at a raised priority, as a driver's notification might, and
  // gives the priority in force afterwards.
  EFI_TPL LevelAfter(std::vector<EFI_HII_HANDLE> handles, EFI_STATUS* status) {
    const EFI_TPL old = EngineServices.BootServices->RaiseTPL(TPL_NOTIFY);
    *status = Send(std::move(handles));
    const EFI_TPL now = EngineServices.BootServices->RaiseTPL(TPL_HIGH_LEVEL);
    EngineServices.BootServices->RestoreTPL(old);
    return now;
  }
  void TearDown() override {
    PostFlow.SetupSessionActive = 0;
    PostFlow.EnterSetup = 0;
    Console.Ready = false;
    RebuildTest::TearDown();
  }
};

TEST_F(SendFormTest, ASessionRunsAtApplicationLevelAndLeavesPostAsItFoundIt) {
  const EFI_HII_HANDLE strings = PublishStrings();
  const EFI_HII_HANDLE other = Publish(OtherForms());
  PostFlow.EnterSetup = 1;
  EFI_STATUS status = EFI_SUCCESS;
  EXPECT_EQ(LevelAfter({strings, other}, &status), TPL_APPLICATION);
  // The graphical session is what answers: without the board's pointer it
  // does not start.
  EXPECT_EQ(status, EFI_NOT_FOUND);
  EXPECT_EQ(PostFlow.EnterSetup, 1);
  EXPECT_EQ(PostFlow.SetupSessionActive, 0);
  EXPECT_TRUE(ParseSettings.sendFormHandles.empty());
  EXPECT_EQ(ParseSettings.sendFormGuidFilter, nullptr);
}

TEST_F(SendFormTest, RefusesANestedCallListsWithoutFormsAndNoHandlesWithoutRunningASession) {
  const EFI_HII_HANDLE strings = PublishStrings();
  const EFI_HII_HANDLE other = Publish(OtherForms());
  EFI_STATUS status = EFI_SUCCESS;
  EXPECT_EQ(LevelAfter({strings}, &status), TPL_NOTIFY);
  EXPECT_EQ(status, EFI_NOT_FOUND);
  EXPECT_EQ(LevelAfter({}, &status), TPL_NOTIFY);
  EXPECT_EQ(status, EFI_INVALID_PARAMETER);
  PostFlow.SetupSessionActive = 1;
  EXPECT_EQ(LevelAfter({other}, &status), TPL_NOTIFY);
  EXPECT_EQ(status, EFI_UNSUPPORTED);
  EXPECT_EQ(PostFlow.SetupSessionActive, 1);
}

TEST_F(SendFormTest, TheRebuildOfASessionParsesOnlyTheNamedPackageLists) {
  Publish(MainForms());
  const EFI_HII_HANDLE other = Publish(OtherForms());
  const EFI_HII_HANDLE named[] = {other};
  ParseSettings.sendFormHandles = named;
  const EFI_STATUS status = ParseAllHiiForms();
  ParseSettings.sendFormHandles = {};
  ASSERT_EQ(status, EFI_SUCCESS);
  ASSERT_EQ(Rebuild.EntryCount, 2u);  // the named list and the root entry
  EXPECT_EQ(Rebuild.Entries[0].Handle, other);
  const std::vector<UINT32> pages = PagesOf(other);
  ASSERT_EQ(pages.size(), 1u);
  // A session of named lists shows their pages as its own, not as tabs.
  EXPECT_EQ(Page(pages[0]).Flags & kPageDynamicTopLevel, 0u);
}

}  // namespace
