/*
 * Drives the boot menu from stored options to started images, through both its own popup and the
 * post manager's menu. PutOptions fills the boot list, InitBootNowList turns it into rows, a menu
 * leaves its result in BootNowSelection or PostFlow.EnterSetup, and BootSelectedThenOthers acts on
 * these. Keys are queued before a menu is shown, because the menu reads them before it returns.
 * The state is global, so the fixture resets it at the start and releases the lists and buffers at
 * the end.
 */
#include "boot/boot_now.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boot/bootflow.h"
#include "boot/bootoptions.h"
#include "boot/post_services.h"
#include "boot/post_state.h"
#include "engine/engine.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/board/post_manager.h"
#include "platform/uefi/simple_text_in.h"
#include "tests/firmware/hii_config_routing.h"
#include "tests/firmware/hii_font.h"
#include "tests/host/boot/boot_fixture.h"
#include "textui/postmanager.h"
#include "textui/screen.h"

namespace {

constexpr UINT32 kCacheEntries = 24;
const std::vector<UINT8> kPci = Node(HARDWARE_DEVICE_PATH, HW_PCI_DP, {0, 1});

// Gives each option a path of its own, \b for 1 and \c for 2. PutOptions and RecordStarts both use
// it, so that an image is found under the path its option names.
std::vector<UINT8> OptionPath(UINTN n) { return PathOf({kPci, FileNode(u"\\" + std::u16string(1, u'a' + n))}); }

class BootNowTest : public BootTest {
 protected:
  BootNowTest() {
    PostFlow = {};
    BootNowSelection = 0;
    ResetSetupEntryState();
    // The callback changes nothing, so the 24 entries keep their default names, UnusedA to
    // UnusedX.
    BindVariableTable(kCacheEntries, [](UINT32, VariableRecord&) {});
  }
  // What this fixture's code allocated goes first, while the fake firmware is still up; the base
  // class takes that down.
  void TearDown() override {
    ReleaseBootNowList();
    ReleaseScreenBuffers();
    ReleaseGlyphWidthCache();
    BootTest::TearDown();
  }
  // Options 1..count with "Entry n" names; the numbers in `inactive` are off.
  void PutOptions(UINTN count, std::vector<UINTN> inactive = {}, std::u16string prefix = u"Entry ") {
    for (UINTN n = 1; n <= count; ++n) {
      const bool off = std::ranges::find(inactive, n) != inactive.end();
      const std::u16string name = u"Boot000" + std::u16string(1, static_cast<char16_t>(u'0' + n));
      // The digit appended to the name works up to 9, so option 10 needs its hexadecimal name
      // spelled out. A greater number would overwrite that same variable.
      PutOption(n < 10 ? name : u"Boot000A", off ? 0 : LOAD_OPTION_ACTIVE,
                prefix + std::u16string(1, static_cast<char16_t>(u'0' + n)), OptionPath(n));
    }
    // Reads the variables just written, so it has to come after the loop.
    ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  }
  // Records the order in which the options' images start; each returns.
  void RecordStarts(UINTN count) {
    for (UINTN n = 1; n <= count; ++n) {
      // Returning from an image counts as a boot that came back, which lets the boot code go on to
      // the next option and the whole sequence be recorded.
      fake.Images().AddImage(OptionPath(n), [this, n](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
        started_.push_back(n);
        return EFI_SUCCESS;
      });
    }
  }
  std::u16string ShownRow(UINTN row) { return fake.TextOutput().Row(row); }

  std::vector<UINTN> started_;
  FakeHiiFont font_{fake.Protocols(), fake.Pool()};
  FakeConfigRouting routing_{fake.Protocols(), fake.Pool()};
};

// The disabled second entry keeps its row, so row 2 is still Entry 3 and the published count, two
// bytes with the low one first, is 3.
TEST_F(BootNowTest, ListHasOneRowPerBootListEntryAndPublishesTheCount) {
  PutOptions(3, {2});
  ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);
  ASSERT_EQ(BootNow.Count, 3u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(BootNow.Rows.Get()[2].Name)), u"Entry 3");
  EXPECT_EQ(BootNow.Rows.Get()[2].Index, 2u);
  const auto count = fake.Variables().Data(u"BootNowCount", kBootNowCountVariableGuid);
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, (std::vector<UINT8>{3, 0}));
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::Supervisor) << "the setup entry ran first";
}

TEST_F(BootNowTest, TheWideLayoutIsTakenOnlyFromAConsoleOfThatSize) {
  PutOptions(1);
  ScreenColumns = kNarrowScreenColumns;
  ScreenRows = kNarrowScreenRows;
  ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);  // the fake console starts at 80 x 25
  EXPECT_EQ(ScreenColumns, kNarrowScreenColumns);
  // The same call now finds the larger console mode and switches both dimensions.
  ASSERT_EQ(fake.TextOutput().SetMode(2), EFI_SUCCESS);
  ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);
  EXPECT_EQ(ScreenColumns, kWideScreenColumns);
  EXPECT_EQ(ScreenRows, kWideScreenRows);
}

TEST_F(BootNowTest, TheChoiceBootsFirstThenTheOthersThatAreNotDisabled) {
  PutOptions(3, {2});
  RecordStarts(3);
  BootNowSelection = 1;  // the disabled entry itself may be chosen
  BootSelectedThenOthers();
  // Row 1 is option 2, which runs first although it is off and is not tried again; 1 and 3 follow
  // in list order.
  EXPECT_EQ(started_, (std::vector<UINTN>{2, 1, 3}));
  started_.clear();
  PostFlow.EnterSetup = 1;  // the menu chose setup
  BootSelectedThenOthers();
  EXPECT_TRUE(started_.empty());
}

TEST_F(BootNowTest, PopupScrollsItsWindowAndShortensLongNames) {
  PutOptions(9, {}, u"A boot option with a long name number ");
  ASSERT_EQ(fake.TextOutput().SetMode(2), EFI_SUCCESS);
  ASSERT_EQ(AllocScreenBuffers(), EFI_SUCCESS);
  ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);
  // Eight steps down go from row 0 to row 8 and one up goes back to 7. The window holds eight rows
  // and has moved by one, and since row 7 is still in view it stays there when the choice goes up.
  for (int i = 0; i < 8; ++i) fake.TextInput().PushKey(SCAN_DOWN, 0);
  fake.TextInput().PushKey(SCAN_UP, 0);
  fake.TextInput().PushKey(0, CHAR_CARRIAGE_RETURN);
  ShowBbsPopupMenu();
  EXPECT_EQ(BootNowSelection, 7);
  EXPECT_EQ(ShownRow(8).substr(30, 8), u"BBS MENU");
  // The window shows entries 2..9; the eighth was chosen after going up one.
  EXPECT_EQ(ShownRow(10).substr(20, 28), u"A boot option with a long...");
  // Screen row 10 shows list row 1, so the chosen list row 7 is on screen row 16, highlighted, and
  // row 17 is in the normal colour.
  EXPECT_EQ(fake.TextOutput().At(20, 16).attribute, 0x0F);
  EXPECT_EQ(fake.TextOutput().At(20, 17).attribute, 0x07);
  EXPECT_EQ(ShownRow(10)[50], u'\u25B2') << "entries above the window";
  EXPECT_EQ(ShownRow(17)[50], u' ') << "none below it";
  EXPECT_EQ(ShownRow(9)[17], u'\u251C');
}

TEST_F(BootNowTest, PopupEscapeChoosesTheDefault) {
  PutOptions(2);
  ASSERT_EQ(AllocScreenBuffers(), EFI_SUCCESS);
  ASSERT_EQ(InitBootNowList(), EFI_SUCCESS);
  // Starts away from 0, so that the final 0 can only come from Escape.
  BootNowSelection = 1;
  fake.TextInput().PushKey(SCAN_DOWN, 0);
  fake.TextInput().PushKey(SCAN_ESC, 0);
  ShowBbsPopupMenu();
  EXPECT_EQ(BootNowSelection, 0);
}

// The post manager's menu, answering as a test asks.
std::vector<EFI_STRING_ID> menuItems;
// The callback has no context argument, so a test sets its answer here and reads the items it was
// shown from menuItems.
EFI_STATUS menuAnswer = EFI_SUCCESS;
UINT16 menuChoice = 0;
EFI_STATUS EFIAPI AnswerMenu(EFI_HII_HANDLE, UINT16 title, UINT16 legend, PostMenuItem* items, UINT16 count,
                             UINT16* selection) {
  menuItems.clear();
  // Copies the ids during the call, since the array belongs to the caller.
  for (UINT16 i = 0; i < count; ++i) menuItems.push_back(items[i].StringId);
  EXPECT_EQ(title, 78);
  EXPECT_EQ(legend, 82);
  *selection = menuChoice;
  return menuAnswer;
}

TEST_F(BootNowTest, PostManagerMenuHidesDisabledEntriesAndItsLastItemEntersSetup) {
  PutOptions(3, {2});
  POST_MANAGER_PROTOCOL manager{};
  manager.ShowPostMenu = AnswerMenu;
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &POST_MANAGER_PROTOCOL_GUID, &manager), EFI_SUCCESS);
  ASSERT_EQ(AllocScreenBuffers(), EFI_SUCCESS);
  struct Case {
    EFI_STATUS answer;
    UINT16 choice;
    UINT16 selection;
    UINT8 setup;
  };
  // Three options and the setup item make four. Choice 2 selects row 2; choice 3, the last item,
  // asks for setup and leaves the selection at 0; an aborted menu ignores the choice it was given.
  for (const Case& c : {Case{EFI_SUCCESS, 2, 2, 0}, Case{EFI_SUCCESS, 3, 0, 1}, Case{EFI_ABORTED, 2, 0, 0}}) {
    menuAnswer = c.answer;
    menuChoice = c.choice;
    BootNowSelection = 0;
    PostFlow.EnterSetup = 0;
    PostBootFlowCode = kBootFlowBootMenu;
    ShowBbsMenuViaPostManager();
    EXPECT_EQ(BootNowSelection, c.selection);
    EXPECT_EQ(PostFlow.EnterSetup, c.setup);
    EXPECT_EQ(PostBootFlowCode, kBootFlowNormal);
    ASSERT_EQ(menuItems.size(), 4u);
    // The disabled entry is hidden, not left out, so an item's position is still its row number.
    EXPECT_EQ(menuItems[1], kHiddenMenuItemId);
    EXPECT_EQ(menuItems[3], 83);
  }
}

}  // namespace
