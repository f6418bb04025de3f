#include "boot/post_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/bootflow.h"
#include "boot/post_state.h"
#include "engine/firmware_services.h"
#include "engine/forms_sources.h"
#include "engine/post_status.h"
#include "engine/variables.h"
#include "platform/board/graphical_post.h"
#include "platform/board/password_policy.h"
#include "platform/board/post_manager.h"
#include "platform/board/post_state.h"
#include "platform/board/setup_services.h"
#include "platform/uefi/device_path.h"
#include "platform/uefi/pci_io.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/host/boot/boot_fixture.h"
#include "textui/graphical_post.h"

namespace {

template <typename Interface>
Interface* Located(const EFI_GUID& guid) {
  void* found = nullptr;
  if (EFI_ERROR(BootServices().LocateProtocol(&guid, nullptr, &found))) return nullptr;
  return static_cast<Interface*>(found);
}

class PostServicesTest : public BootTest {
 protected:
  PostServicesTest() {
    PostFlow = {};
    PostBootFlowCode = 0;
    ResetSetupEntryState();
    GraphicalPost = nullptr;
  }
  void TearDown() override {
    CloseEventAndClear(&PostFlow.PostKeyPollTimer);
    BoardPasswordPolicy = nullptr;
    BootTest::TearDown();
  }
};

TEST_F(PostServicesTest, PostKeyStateAnswersNotReadyOnlyWhenNothingIsPending) {
  InstallPostStateProtocol();
  auto* state = Located<POST_STATE_PROTOCOL>(POST_STATE_PROTOCOL_GUID);
  ASSERT_NE(state, nullptr);
  struct Case {
    UINT8 setup;
    UINT32 flow;
    EFI_STATUS expected;
  };
  for (const Case& c : {Case{0, 0, EFI_NOT_READY}, Case{1, 0, EFI_SUCCESS}, Case{0, kBootFlowBootMenu, EFI_SUCCESS}}) {
    PostFlow.EnterSetup = c.setup;
    PostBootFlowCode = c.flow;
    UINT8 setup = 0xAA;
    UINT32 flow = 0xAAAA;
    EXPECT_EQ(state->GetPostKeyState(&setup, &flow), c.expected);
    EXPECT_EQ(setup, c.setup);
    EXPECT_EQ(flow, c.flow);
  }
}

TEST_F(PostServicesTest, PostStateStopsTheKeyPollAndKeepsTheBoardPolicy) {
  BOARD_PASSWORD_POLICY policy{};
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &BOARD_PASSWORD_POLICY_PROTOCOL_GUID, &policy),
            EFI_SUCCESS);
  InstallPostStateProtocol();
  EXPECT_EQ(BoardPasswordPolicy, &policy);
  StartPostKeyPollTimer();
  ASSERT_NE(PostFlow.PostKeyPollTimer, nullptr);
  Located<POST_STATE_PROTOCOL>(POST_STATE_PROTOCOL_GUID)->StopPostKeyPollTimer();
  EXPECT_EQ(PostFlow.PostKeyPollTimer, nullptr);
}

TEST_F(PostServicesTest, FindVariableCacheByNameMatchesNameAndGuid) {
  static constexpr EFI_GUID kOther = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  BindVariableTable(3, [](UINT32 i, VariableRecord& record) {
    if (i == 2) record.Guid = kOther;
  });
  UINT8 bytes[3][2] = {{1, 1}, {2, 2}, {3, 3}};
  VariableCacheEntry cache[3] = {{bytes[0], 2}, {bytes[1], 2}, {bytes[2], 2}};
  VariableCache = cache;
  InstallSetupServicesProtocol();
  auto* services = Located<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  ASSERT_NE(services, nullptr);
  UINT8* buffer = nullptr;
  UINTN size = 0;
  EXPECT_EQ(services->FindVariableCacheByName(u"UnusedC", &kOther, &buffer, &size), EFI_SUCCESS);
  EXPECT_EQ(buffer, bytes[2]);
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(services->FindVariableCacheByName(u"UnusedB", &kOther, &buffer, &size), EFI_NOT_FOUND);
  EXPECT_EQ(services->FindVariableCacheByName(u"Unused", &EFI_GLOBAL_VARIABLE, &buffer, &size), EFI_NOT_FOUND);
  SetupVariableTables tables{};
  EXPECT_EQ(services->GetVariableTables(&tables), EFI_SUCCESS);
  EXPECT_EQ(tables.Cache, cache);
  VariableCache = nullptr;
}

// The post manager's message box, recording what it was asked to show.
std::u16string shownTitle;
std::u16string shownText;
EFI_STATUS EFIAPI RecordMessageBox(const CHAR16* title, const CHAR16* text, UINT8, UINT8* choice) {
  shownTitle = title == nullptr ? u"(null)" : title;
  shownText = text == nullptr ? u"(null)" : text;
  if (choice != nullptr) *choice = 3;
  return EFI_SUCCESS;
}

TEST_F(PostServicesTest, MessageByStringIdsShowsBothStringsOfTheDriversPackage) {
  InstallSetupServicesProtocol();
  auto* services = Located<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  SetupMessageRecord message{.Reserved0 = 0, .TitleId = 2, .Reserved4 = {}, .HiiHandle = nullptr, .TextId = 3};
  EXPECT_EQ(services->DisplayMessageByStringIds(&message, 1), 255) << "no post manager";

  const std::vector<UINT8> list = HiiPackageListBuilder(EFI_GLOBAL_VARIABLE)
                                      .Strings("en-US", {{1, u"English"}, {2, u"Fan fault"}, {3, u"Check fan 2"}})
                                      .Build();
  ASSERT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                              nullptr, &message.HiiHandle),
            EFI_SUCCESS);
  POST_MANAGER_PROTOCOL manager{};
  manager.ShowPostMessageBox = RecordMessageBox;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &POST_MANAGER_PROTOCOL_GUID, &manager), EFI_SUCCESS);
  EXPECT_EQ(services->DisplayMessageByStringIds(&message, 1), 3);
  EXPECT_EQ(shownTitle, u"Fan fault");
  EXPECT_EQ(shownText, u"Check fan 2");
}

TEST_F(PostServicesTest, ProfilePageWithoutUsbDriveSaysSoAndFails) {
  InstallSetupServicesProtocol();
  POST_MANAGER_PROTOCOL manager{};
  manager.ShowPostMessageBox = RecordMessageBox;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &POST_MANAGER_PROTOCOL_GUID, &manager), EFI_SUCCESS);
  auto* services = Located<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  EXPECT_EQ(services->LaunchOcProfilePage(nullptr), EFI_LOAD_ERROR);
  EXPECT_EQ(shownTitle, u"Unable to launch Settings Profile");
}

// The graphical POST, recording the shared ids in the order they came.
std::vector<UINT64> sharedIds;
bool initialised = false;
EFI_STATUS EFIAPI RecordShared(UINTN id, BOOLEAN, void*, void*) {
  sharedIds.push_back(id);
  return id == 13 ? EFI_WARN_WRITE_FAILURE : EFI_SUCCESS;
}
EFI_STATUS EFIAPI RecordInitialise(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  initialised = true;
  return EFI_DEVICE_ERROR;
}

TEST_F(PostServicesTest, GraphicalPostGetsTheSharedStateInIdOrder) {
  EXPECT_EQ(ShareDataWithGraphicalPost(), EFI_NOT_FOUND);
  GRAPHICAL_POST_PROTOCOL post{};
  post.SetSharedData = RecordShared;
  post.Initialize = RecordInitialise;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &GRAPHICAL_POST_PROTOCOL_GUID, &post), EFI_SUCCESS);
  sharedIds.clear();
  initialised = false;
  EXPECT_EQ(ShareDataWithGraphicalPost(), EFI_WARN_WRITE_FAILURE) << "the last hand-over's answer";
  EXPECT_EQ(sharedIds, (std::vector<UINT64>{0, 3, 4, 5, 6, 7, 8, 9, 12, 13}));
  EXPECT_TRUE(initialised);
  EXPECT_EQ(GraphicalPostToForwardTo(), &post) << "the text screens forward to what was found";
  GraphicalPost = nullptr;
}

TEST_F(PostServicesTest, SetupEntryRunsOncePerBoot) {
  ProcessSetupEntry();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::Supervisor) << "no setup password: the setup-entry check grants it";
  PostFlow.SystemAccess = AccessLevel::None;
  ProcessSetupEntry();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::None);
  UINTN progress = 0;
  for (const auto& report : fake.StatusCode().Reports()) progress += report.value == 0x03050007 ? 1 : 0;
  EXPECT_EQ(progress, 1u);
}

// Pages of a small model for the session-start fixups.
constexpr EFI_GUID kBoardSetup = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
constexpr EFI_GUID kBoardTools = {0x941BC855, 0xBF7E, 0x4FCB, {0x88, 0x2F, 0x7A, 0xEA, 0xD1, 0x5C, 0x9D, 0x47}};
constexpr EFI_GUID kFormSets[] = {kBoardSetup, kBoardTools, EFI_GLOBAL_VARIABLE};
std::vector<PageRecord> pages;

PageRecord Page(UINT64 handle, UINT16 formSetRow, EFI_FORM_ID form, UINT16 parent, UINT32 flags) {
  PageRecord page{};
  page.HiiHandle = handle;
  page.FormSetRow = formSetRow;
  page.FormId = form;
  page.ParentPageIndex = parent;
  page.Flags = flags;
  return page;
}

TEST_F(PostServicesTest, SessionStartLiftsAndShowsTheBoardsPages) {
  const FormsSources saved = Forms;
  pages = {
      Page(1, 0, 0x2713, 4, 0x20),
      Page(1, 0, 0x2711, 4, 0x22),
      Page(2, 1, 0, 5, 0x20),
      Page(3, 2, 0x2713, 6, 0x20),
  };
  Forms.pageRecord = [](UINT32 index, PageRecord** page) {
    if (index >= pages.size()) return EFI_NOT_FOUND;
    *page = &pages[index];
    return EFI_SUCCESS;
  };
  Forms.formSetGuid = [](UINT16 row, EFI_GUID* guid) {
    *guid = kFormSets[row];
    return EFI_SUCCESS;
  };
  ApplySetupStartFixups();
  Forms = saved;
  EXPECT_EQ(pages[0].ParentPageIndex, 0) << "a listed form becomes top-level";
  EXPECT_EQ(pages[0].Flags, 0x20u);
  EXPECT_EQ(pages[1].Flags, 0x03u) << "shown: bit 0 set, bit 5 cleared";
  EXPECT_EQ(pages[1].ParentPageIndex, 4);
  EXPECT_EQ(pages[2].Flags, 0x01u);
  EXPECT_EQ(pages[3].ParentPageIndex, 6) << "the same form id in another form set stays";
  EXPECT_EQ(pages[3].Flags, 0x20u);
}

// A PCI function at a location, read through the configuration ports.
UINTN pciDevice = 0;
UINTN pciFunction = 0;
EFI_STATUS EFIAPI PciLocation(EFI_PCI_IO_PROTOCOL*, UINTN* segment, UINTN* bus, UINTN* device, UINTN* function) {
  *segment = 0;
  *bus = 0;
  *device = pciDevice;
  *function = pciFunction;
  return EFI_SUCCESS;
}

TEST_F(PostServicesTest, StorageControllerIsClassifiedByItsClassWord) {
  EFI_PCI_IO_PROTOCOL pci{};
  pci.GetLocation = PciLocation;
  const std::vector<UINT8> path = PathOf({Node(1, 1, {0, 0x11})});
  EFI_HANDLE handle = nullptr;
  const std::pair<const EFI_GUID*, void*> pairs[] = {{&EFI_PCI_IO_PROTOCOL_GUID, &pci},
                                                     {&EFI_DEVICE_PATH_PROTOCOL_GUID, const_cast<UINT8*>(path.data())}};
  ASSERT_EQ(fake.Protocols().InstallMultiple(&handle, pairs), EFI_SUCCESS);
  auto* devicePath = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(path.data());
  struct Case {
    UINTN device, function;
    std::vector<UINT32> reads;  // the dwords read in turn: identifier (bridge function only), then class
    bool expected;
  };
  const Case cases[] = {
      {0x11, 0, {0x01060100}, true},           // AHCI
      {0x11, 0, {0x01080200}, true},           // NVM Express
      {0x11, 0, {0x01010100}, false},          // IDE
      {0, 1, {0x43B81022}, false},             // the chipset's SATA behind its bridge
      {0, 1, {0x12348086, 0x01060100}, true},  // another vendor at that place
  };
  for (const Case& c : cases) fake.Hardware().ScriptPortReads(0xCFC, c.reads);
  for (const Case& c : cases) {
    pciDevice = c.device;
    pciFunction = c.function;
    EXPECT_EQ(ClassifyStorageController(devicePath), c.expected) << c.device << ":" << c.function;
  }
  EXPECT_EQ(fake.Hardware().PortWrites().back().value, 0x80000108u) << "device 0 function 1, offset 8";
  EXPECT_FALSE(ClassifyStorageController(nullptr));
}

TEST_F(PostServicesTest, ProcessorProbeMasksSteppingAndExtendedBits) {
  fake.Hardware().SetCpuid(0x80000001, 0, {.Eax = 0x00800F82, .Ebx = 0, .Ecx = 0, .Edx = 0});
  EXPECT_TRUE(IsCpuFamily17hModel08h());
  fake.Hardware().SetCpuid(0x80000001, 0, {.Eax = 0x00800F12, .Ebx = 0, .Ecx = 0, .Edx = 0});
  EXPECT_FALSE(IsCpuFamily17hModel08h());
}

}  // namespace
