// The boot menu asked for at POST: its lines, the entry that a choice
// selects for the boot, and "Enter Setup".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boot/boot_now.h"
#include "boot/bootoptions.h"
#include "boot/post_state.h"
#include "engine/strings.h"
#include "frontend/boot_menu.h"
#include "frontend/dialogs/option_popup.h"
#include "frontend/page_display.h"
#include "frontend/session.h"
#include "tests/host/frontend/dialog_fixture.h"

namespace {

constexpr UINT16 kDown = 0x02;
constexpr UINT8 kEndNode[] = {0x7F, 0xFF, 0x04, 0x00};

class BootMenuPopupTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    PostFlow = {};
    BootNowSelection = 0;
    GraphicalSession.blank_page = &page_;
  }
  void TearDown() override {
    BootOptions.Boot.Clear();
    ReleaseBootNowList();
    GraphicalSession.blank_page = nullptr;
    PostFlow = {};
    BootNowSelection = 0;
    DialogsTest::TearDown();
  }
  void AddOption(UINT16 number, const std::u16string& name, bool active) {
    BootOptionRecord* record = BootOptions.Boot.Append();
    ASSERT_NE(record, nullptr);
    record->OptionNumber = number;
    record->Attributes = active ? LOAD_OPTION_ACTIVE : 0;
    record->Description = AllocateZeroed<CHAR16>(name.size() + 1);
    std::copy(name.begin(), name.end(), record->Description.Get());
    record->FilePathList = AllocateZeroed<UINT8>(sizeof kEndNode);
    std::copy(std::begin(kEndNode), std::end(kEndNode), record->FilePathList.Get());
    record->FilePathListLength = sizeof kEndNode;
    BootNow.Count = BootOptions.Boot.Count();
  }
  std::u16string ListedText(UINT16 line) {
    PoolPtr<CHAR16> text(GetHiiString(PopupList.handle, PopupList.strings[line], u"en-US"));
    return text ? std::u16string(text.Get()) : std::u16string();
  }
};

// A choice is the entry's place in the boot list, past the disabled entry
// that the popup does not show; the first entry is only the default.
TEST_F(BootMenuPopupTest, TheSecondLineSelectsItsEntryPastADisabledOne) {
  AddOption(1, u"First", true);
  AddOption(2, u"Off", false);
  AddOption(3, u"Third", true);
  input.Then([&] {
    ASSERT_EQ(PopupList.count, 3);
    EXPECT_EQ(ListedText(0), u"First");
    EXPECT_EQ(ListedText(1), u"Third");
    EXPECT_EQ(ListedText(2), u"Enter Setup");
  });
  Key(kDown);
  Enter();
  EXPECT_EQ(ShowBootMenuPopup(), EFI_SUCCESS);
  EXPECT_EQ(BootNowSelection, 2);
  EXPECT_EQ(PostFlow.EnterSetup, 0);
}

TEST_F(BootMenuPopupTest, EnterSetupAsksForSetupAndEscKeepsTheFirstEntry) {
  AddOption(1, u"First", true);
  AddOption(2, u"Second", true);
  Key(kDown);
  Key(kDown);
  Enter();
  EXPECT_EQ(ShowBootMenuPopup(), EFI_SUCCESS);
  EXPECT_EQ(PostFlow.EnterSetup, 1);
  EXPECT_EQ(BootNowSelection, 0);

  PostFlow.EnterSetup = 0;
  BootNowSelection = 1;
  Key(kDown);
  Escape();
  EXPECT_TRUE(IsPopupDismissed(ShowBootMenuPopup()));
  EXPECT_EQ(BootNowSelection, 0);
  EXPECT_EQ(PostFlow.EnterSetup, 0);
}

}  // namespace
