// The settings profile page through the real event loop: Enter on a file
// of the list asks, hands the file's bytes to the profile callback and
// tells its verdict, and the page stays up until Esc leaves it.
#include "frontend/profile_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot/frontend_upcalls.h"
#include "frontend/confirm_box.h"
#include "frontend/page_display.h"
#include "frontend/usb_files.h"
#include "platform/uefi/device_path.h"
#include "tests/host/frontend/dialog_fixture.h"
#include "tests/host/frontend/memory_volume.h"

namespace {

// A volume in memory with one profile file is published under a USB device path, and the page runs
// over it with queued keys. RecordLoad stands in for the profile callback: it keeps the bytes it
// is given and answers with the verdict the test has set. As a plain function it finds the
// fixture's record through the pointer Seen, which is valid from SetUp to TearDown.
struct Loads {
  std::vector<std::vector<UINT8>> files;
  INTN verdict = kProfileLoaded;
};
constinit Loads* Seen = nullptr;

// Only operation 0 is recorded; another one, or a call while no fixture is set up, answers 1. The
// bytes are copied during the call, so the test can compare them after the page has returned.
INTN EFIAPI RecordLoad(UINTN operation, UINTN* size, void** data) {
  if (operation != 0 || Seen == nullptr) return 1;
  const auto* bytes = static_cast<const UINT8*>(*data);
  Seen->files.emplace_back(bytes, bytes + *size);
  return Seen->verdict;
}

// The length counts the four header bytes, so a body of two bytes gives 6. Its high byte is fixed
// at 0, which limits a body to 251 bytes.
std::vector<UINT8> Node(UINT8 type, UINT8 subtype, std::vector<UINT8> body) {
  std::vector<UINT8> node = {type, subtype, static_cast<UINT8>(4 + body.size()), 0};
  node.insert(node.end(), body.begin(), body.end());
  return node;
}

class ProfilePageTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    volume_.AddFile(u"\\P1.CMO", profile_);
    path_ = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 1});
    const std::vector<UINT8> usb = Node(MESSAGING_DEVICE_PATH, MSG_USB_DP, {0, 0});
    path_.insert(path_.end(), usb.begin(), usb.end());
    path_.insert(path_.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
    EFI_HANDLE handle = nullptr;
    ASSERT_EQ(
        fake.Protocols().InstallProtocolInterface(&handle, &EFI_SIMPLE_FILE_SYSTEM_PROTOCOL_GUID, volume_.Protocol()),
        EFI_SUCCESS);
    // The first install made the handle and this one adds the path to it, so one handle carries
    // both. The path is complete by now: a later insert could move its bytes and leave the
    // installed pointer dangling.
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &EFI_DEVICE_PATH_PROTOCOL_GUID, path_.data()),
              EFI_SUCCESS);
    Seen = &loads_;
  }
  void TearDown() override {
    Seen = nullptr;
    EXPECT_EQ(volume_.OpenCount(), 0u);
    DialogsTest::TearDown();
  }
  // Takes the address of the root pointer and reads it when the step runs, because the page may
  // not be built yet when the step is queued.
  void ExpectOn(ItemNode* const* page) {
    input.Then([page] { EXPECT_EQ(Pages.current, *page); });
  }

  const std::vector<UINT8> profile_ = {'N', 'S', 'P', 'F', 1, 2, 3};
  MemoryVolume volume_;
  std::vector<UINT8> path_;
  Loads loads_;
};

TEST_F(ProfilePageTest, EnterOnAFileLoadsItAndThePageStaysUntilEsc) {
  struct Case {
    const char* name;
    INTN verdict;
  };
  for (const Case& c : {Case{"loaded", kProfileLoaded}, Case{"damaged", kProfileDamaged}}) {
    SCOPED_TRACE(c.name);
    // Each round starts without recorded files, so exactly one load per round can be checked.
    loads_ = {{}, c.verdict};
    ASSERT_TRUE(BuildUsbVolumeList());
    Pages.current = &page_;  // the form page whose action opens it
    ExpectOn(&ProfilePage.root);
    Enter();  // the focused file
    ExpectOn(&ConfirmBox.root);
    Enter();  // Yes, load it
    Enter();  // Ok on the verdict
    ExpectOn(&ProfilePage.root);
    Escape();
    ExpectOn(&ConfirmBox.root);
    Enter();  // Yes, leave
    // The page returns success for both verdicts: a damaged profile is told to the user and is no
    // failure of the page.
    EXPECT_EQ(RunOcProfilePage(reinterpret_cast<SetupPageCallback>(RecordLoad)), EFI_SUCCESS);
    EXPECT_TRUE(input.Done());
    ASSERT_EQ(loads_.files.size(), 1u);
    EXPECT_EQ(loads_.files[0], profile_);
    EXPECT_EQ(Pages.current, &page_);
    IgnoreStatus(FreeVolumeList());
  }
}

}  // namespace
