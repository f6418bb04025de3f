// The post manager's dialogs run as their callers run them: keys arrive one
// at a time while the dialog waits.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/post_status.h"
#include "engine/setup_actions.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "platform/owned.h"
#include "tests/host/textui/box_fixture.h"
#include "textui/post_dialogs.h"
#include "textui/post_messages.h"
#include "textui/screen.h"

namespace {

using Keys = std::vector<std::pair<UINT16, CHAR16>>;
const std::pair<UINT16, CHAR16> kEnter{0, u'\r'};
const std::pair<UINT16, CHAR16> kEscape{SCAN_ESC, 0};
const std::pair<UINT16, CHAR16> kDown{SCAN_DOWN, 0};
const std::pair<UINT16, CHAR16> kRight{SCAN_RIGHT, 0};

class DialogTest : public BoxTest {
 protected:
  // The keys are typed one by one while the dialog waits; when they run
  // out, Escape is typed and counted, so a dialog that wants more keys
  // than the test gave ends and the test sees it.
  void Type(Keys keys) {
    keys_ = std::move(keys);
    next_ = 0;
    fake.Events().SetIdleHandler([this] {
      if (fake.TextInput().Pending() != 0) return;
      if (waiting_) waiting_();
      if (next_ < keys_.size()) {
        fake.TextInput().PushKey(keys_[next_].first, keys_[next_].second);
        ++next_;
      } else {
        ++overrun_;
        fake.TextInput().PushKey(SCAN_ESC, 0);
      }
    });
  }
  void TearDown() override {
    fake.Events().SetIdleHandler({});
    EXPECT_EQ(ActiveActionObject, nullptr);
    BoxTest::TearDown();
  }
  bool ScreenShows(const std::u16string& text) {
    for (UINT32 row = 0; row < ScreenRows; ++row) {
      if (ConsoleRow(row).find(text) != std::u16string::npos) return true;
    }
    return false;
  }

  Keys keys_;
  size_t next_ = 0;
  int overrun_ = 0;
  std::function<void()> waiting_;
};

TEST_F(DialogTest, YesNoBoxAnswersAndIsSeenEachTimeItIsShown) {
  const std::pair<Keys, UINT8> runs[] = {{{kEnter}, 0}, {{kRight, kEnter}, 1}, {{kEscape}, 1}};
  for (const auto& [keys, expected] : runs) {
    bool seen = false;
    waiting_ = [&] { seen = seen || ScreenShows(u"Continue?"); };
    Type(keys);
    UINT8 choice = 9;
    ASSERT_EQ(ShowTextMessageBox(u"Question", u"Continue?", 3, &choice), EFI_SUCCESS);
    EXPECT_EQ(choice, expected);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(ScreenShows(u"Continue?"));
  }
  EXPECT_EQ(overrun_, 0);
}

TEST_F(DialogTest, EngineConfirmationIsYesOnlyForTheFirstButton) {
  const EFI_STRING_ID title = NewStringAllLanguages(EngineHiiHandle, u"Exit Without Saving");
  const EFI_STRING_ID text = NewStringAllLanguages(EngineHiiHandle, u"Quit without saving?");
  const std::pair<Keys, bool> runs[] = {{{kEnter}, true}, {{kRight, kEnter}, false}, {{kEscape}, false}};
  for (const auto& [keys, expected] : runs) {
    bool seen = false;
    waiting_ = [&] { seen = seen || ScreenShows(u"Quit without saving?"); };
    Type(keys);
    EXPECT_EQ(ConfirmEnginePrompt(title, text), expected);
    EXPECT_TRUE(seen);
  }
  EXPECT_EQ(overrun_, 0);
}

// Discard and exit: the text-mode browser ends only when the user confirmed;
// a pending reset outlives the discard only when this session saved.
TEST_F(DialogTest, DiscardAndExitEndsOnlyWhenConfirmed) {
  struct Case {
    Keys keys;
    UINT8 savedThisSession;
    UINT64 lowByte;
    UINT8 resetNeeded;
  };
  const Case cases[] = {{{kRight, kEnter}, 0, 0, 1}, {{kEnter}, 0, 1, 0}, {{kEnter}, 1, 1, 1}};
  for (const Case& c : cases) {
    Changes.ResetNeededFlag = 1;
    SetupActions.SavedThisSessionFlag = c.savedThisSession;
    Type(c.keys);
    EXPECT_EQ(static_cast<UINT64>(DiscardAndExitAction()) & 0xFF, c.lowByte);
    EXPECT_EQ(Changes.ResetNeededFlag, c.resetNeeded);
    EXPECT_EQ(SetupActions.SavedThisSessionFlag, c.lowByte == 1 ? 0 : c.savedThisSession);
  }
  Changes = {};
  EXPECT_EQ(overrun_, 0);
}

// Save and reset saves only after "Yes", and only then asks for the reset
// and marks the session as saved.
TEST_F(DialogTest, SaveAndResetSavesOnlyWhenConfirmed) {
  const std::pair<Keys, bool> runs[] = {{{kRight, kEnter}, false}, {{kEscape}, false}, {{kEnter}, true}};
  for (const auto& [keys, expected] : runs) {
    Changes = {};
    SetupActions.SavedThisSessionFlag = 0;
    bool seen = false;
    waiting_ = [&] { seen = seen || ScreenShows(u"Save configuration and reset?"); };
    Type(keys);
    EXPECT_EQ(SaveChangesAndResetAction(), expected);
    EXPECT_TRUE(seen);
    EXPECT_EQ(Changes.ResetNeededFlag, expected ? 1 : 0);
    EXPECT_EQ(SetupActions.SavedThisSessionFlag, expected ? 1 : 0);
  }
  waiting_ = {};
  // Without a prompt nothing is asked.
  EXPECT_TRUE(SaveChangesAction(nullptr));
  Changes = {};
  SetupActions.SavedThisSessionFlag = 0;
  EXPECT_EQ(overrun_, 0);
}

TEST_F(DialogTest, KeyedBoxRefusesBadArgumentsAndEndsOnAListedKey) {
  const UINT16 options[] = {56, 57, 58, 59, 56};
  const MessageBoxHotkey f2 = {.ScanCode = SCAN_F2, .Character = 0, .ShiftState = 0};
  UINT8 choice = 7;
  MessageBoxHotkey pressed{};
  EXPECT_EQ(ShowTextMessageBoxWithKeys(u"T", u"x", nullptr, 0, 4, options, 5, nullptr, 0, &choice, nullptr),
            EFI_UNSUPPORTED);
  EXPECT_EQ(ShowTextMessageBoxWithKeys(u"T", u"x", nullptr, 0, 4, nullptr, 0, nullptr, 0, &choice, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowTextMessageBoxWithKeys(nullptr, u"x", nullptr, 0, 1, nullptr, 0, nullptr, 0, &choice, nullptr),
            EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowTextMessageBoxWithKeys(u"T", u"x", nullptr, 0, 1, nullptr, 0, nullptr, 2, &choice, nullptr),
            EFI_INVALID_PARAMETER);
  Type({{SCAN_F2, 0}});
  ASSERT_EQ(ShowTextMessageBoxWithKeys(u"T", u"x", u"F2: go on", 0, 4, options, 3, &f2, 1, &choice, &pressed),
            EFI_SUCCESS);
  EXPECT_EQ(choice, 7);
  EXPECT_EQ(pressed.ScanCode, SCAN_F2);
  Type({kRight, kRight, kEnter});
  ASSERT_EQ(ShowTextMessageBoxWithKeys(u"T", u"x", nullptr, 0, 4, options, 3, &f2, 1, &choice, &pressed), EFI_SUCCESS);
  EXPECT_EQ(choice, 2);
  EXPECT_EQ(overrun_, 0);
}

TEST_F(DialogTest, ProgressBoxKeepsItsOwnLegendAndReusesItsTextString) {
  void* handle = nullptr;
  auto legend = std::make_unique<std::u16string>(u"Please wait");
  ASSERT_EQ(ShowTextProgressMessageBox(1, u"Flashing", u"Block 1", legend->c_str(), 0, &handle, nullptr), EFI_SUCCESS);
  ASSERT_NE(handle, nullptr);
  legend.reset();
  MessageBoxHotkey pressed{};
  const EFI_STRING_ID before = NewStringAllLanguages(EngineHiiHandle, u"probe");
  for (const UINT64 percent : {50u, 130u}) {
    ASSERT_EQ(ShowTextProgressMessageBox(2, nullptr, u"Block 2", nullptr, percent, &handle, &pressed), EFI_SUCCESS);
  }
  EXPECT_TRUE(ScreenShows(u"100%"));
  EXPECT_TRUE(ScreenShows(u"Please wait"));
  EXPECT_TRUE(ScreenShows(u"Block 2"));
  // The updates went into the box's own string; none was added.
  PoolPtr<CHAR16> text(GetHiiString(EngineHiiHandle, kProgressTextString, nullptr));
  ASSERT_TRUE(text);
  EXPECT_EQ(std::u16string(text.Get()), u"Block 2");
  EXPECT_EQ(NewStringAllLanguages(EngineHiiHandle, u"probe"), before + 1);
  ASSERT_EQ(ShowTextProgressMessageBox(3, nullptr, nullptr, nullptr, 0, &handle, nullptr), EFI_SUCCESS);
  EXPECT_FALSE(ScreenShows(u"Block 2"));
  EXPECT_EQ(ShowTextProgressMessageBox(2, nullptr, nullptr, nullptr, 0, nullptr, nullptr), EFI_UNSUPPORTED);
}

TEST_F(DialogTest, InfoBoxGoesAfterItsTimeoutAndANewOneReplacesTheOld) {
  EFI_EVENT first = nullptr;
  ASSERT_EQ(ShowTextInfoBox(u"Note", u"First box", 3, &first), EFI_SUCCESS);
  EXPECT_TRUE(ScreenShows(u"First box"));
  EFI_EVENT second = nullptr;
  ASSERT_EQ(ShowTextInfoBox(u"Note", u"Second box", 5, &second), EFI_SUCCESS);
  EXPECT_FALSE(fake.Events().IsLive(first));
  EXPECT_FALSE(ScreenShows(u"First box"));
  fake.Events().AdvanceClock(3'500);
  EXPECT_TRUE(ScreenShows(u"Second box"));
  fake.Events().AdvanceClock(2'000);
  EXPECT_FALSE(ScreenShows(u"Second box"));
  EXPECT_EQ(OpenInfoBox(), nullptr);
  EXPECT_FALSE(fake.Events().IsLive(second));
  ASSERT_EQ(ShowTextInfoBox(u"Note", u"Stays", 0, nullptr), EFI_SUCCESS);
  fake.Events().AdvanceClock(60'000);
  EXPECT_TRUE(ScreenShows(u"Stays"));
  ASSERT_EQ(ShowTextInfoBox(u"Note", u"Last", 1, nullptr), EFI_SUCCESS);
  fake.Events().AdvanceClock(1'500);
  EXPECT_EQ(OpenInfoBox(), nullptr);
}

PostMenuItem MenuItem(EFI_STRING_ID id, PostMenuItemKind kind = PostMenuItemKind::Normal) {
  PostMenuItem item{};
  item.StringId = id;
  item.Kind = kind;
  return item;
}

// A hidden item and a greyed one come first in the caller's array: the
// cursor starts past them, and the answer is the caller's own index even
// where two items show the same string.
TEST_F(DialogTest, MenuAnswersWithTheCallersIndex) {
  PostMenuItem items[] = {MenuItem(kHiddenMenuItemId), MenuItem(kFirstItemId, PostMenuItemKind::Greyed),
                          MenuItem(kFirstItemId + 2), MenuItem(kFirstItemId + 2), MenuItem(kFirstItemId + 3)};
  const std::pair<Keys, UINT16> runs[] = {{{kEnter}, 2}, {{kDown, kEnter}, 3}, {{kDown, kDown, kDown, kEnter}, 2}};
  for (const auto& [keys, expected] : runs) {
    UINT16 selection = 0;
    Type(keys);
    ASSERT_EQ(ShowTextPostMenu(nullptr, 0, 0, items, 5, &selection), EFI_SUCCESS);
    EXPECT_EQ(selection, expected);
  }
  EXPECT_EQ(items[0].Kind, PostMenuItemKind::NeverSelected);
  UINT16 selection = 40;
  Type({kEnter});
  ASSERT_EQ(ShowTextPostMenu(nullptr, 0, 0, items, 5, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 2);
  Type({kEscape});
  EXPECT_EQ(ShowTextPostMenu(nullptr, 0, 0, items, 5, &selection), EFI_ABORTED);
  EXPECT_EQ(overrun_, 0);
}

TEST_F(DialogTest, LongMenuScrollsToItsLastItem) {
  std::vector<PostMenuItem> items;
  for (int i = 0; i < 25; ++i) {
    const std::u16string name = u"Entry " + std::u16string(1, u'A' + i);
    items.push_back(MenuItem(NewStringAllLanguages(EngineHiiHandle, name.c_str())));
  }
  bool lastShown = false;
  waiting_ = [&] { lastShown = lastShown || ScreenShows(u"Entry Y"); };
  Keys keys(24, kDown);
  keys.push_back(kEnter);
  Type(keys);
  UINT16 selection = 0;
  ASSERT_EQ(ShowTextPostMenu(nullptr, 0, 0, items.data(), 25, &selection), EFI_SUCCESS);
  EXPECT_EQ(selection, 24);
  EXPECT_TRUE(lastShown);
  EXPECT_EQ(overrun_, 0);
}

// A box opened from an item's callback has an action object of its own;
// the menu reads on from its own one afterwards.
UINT8 calloutChoice = 9;
void EFIAPI AskFromMenu(UINT64, void*, UINT16*) {
  IgnoreStatus(ShowTextMessageBox(u"Question", u"Sure?", 3, &calloutChoice));
}

TEST_F(DialogTest, BoxOpenedFromAMenuCallbackLeavesAWorkingMenu) {
  PostMenuItem items[] = {MenuItem(kFirstItemId), MenuItem(kFirstItemId + 1)};
  items[0].Callback = AskFromMenu;
  Type({kEnter, kRight, kEnter, kDown, kEnter});
  UINT16 selection = 0;
  ASSERT_EQ(ShowTextPostMenu(nullptr, 0, 0, items, 2, &selection), EFI_SUCCESS);
  EXPECT_EQ(calloutChoice, 1);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(overrun_, 0);
}

TEST_F(DialogTest, TextEntryFiltersEveryCharacterMasksAndLeavesBuffersOnEscape) {
  CHAR16 digits[8] = u"";
  CHAR16 secret[8] = u"ab";
  TextEntryItem items[2] = {};
  items[0] = {.PromptId = kFirstItemId, .MaximumLength = 4, .Filter = 1, .Masked = 0, .Reserved5 = {}, .Text = digits};
  items[1] = {
      .PromptId = kFirstItemId + 1, .MaximumLength = 6, .Filter = 0, .Masked = 1, .Reserved5 = {}, .Text = secret};
  bool starsShown = false;
  waiting_ = [&] { starsShown = starsShown || ScreenShows(u"[**"); };
  Keys keys;
  for (const CHAR16 c : std::u16string_view(u"1a!2345")) keys.emplace_back(0, c);
  keys.push_back(kEnter);
  keys.emplace_back(0, u'c');
  keys.push_back(kEnter);
  Type(keys);
  ASSERT_EQ(ShowTextEntryBoxText(EngineHiiHandle, kTitleId, items, 2, nullptr), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(digits), u"1234");
  EXPECT_EQ(std::u16string(secret), u"abc");
  EXPECT_TRUE(starsShown);
  EXPECT_FALSE(ScreenShows(u"[**"));
  Type({{0, u'9'}, kEscape});
  EXPECT_EQ(ShowTextEntryBoxText(EngineHiiHandle, kTitleId, items, 2, nullptr), EFI_ABORTED);
  EXPECT_EQ(std::u16string(digits), u"1234");
  items[1].MaximumLength = 0;
  EXPECT_EQ(ShowTextEntryBoxText(EngineHiiHandle, kTitleId, items, 2, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(ShowTextEntryBoxText(nullptr, kTitleId, items, 2, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(overrun_, 0);
}

// On the text POST screen the box goes through the post manager's member:
// the graphics screen comes back as it was, and a box shown again is seen
// again while it waits.
TEST_F(DialogTest, PostScreenBoxPutsTheGraphicsBackAndIsSeenEachTime) {
  GiveGraphicsOutputADevicePath();
  LocateGraphicsOutput();
  ASSERT_NE(GraphicsOutput, nullptr);
  CurrentPostStatus = PostStatus::PostScreen;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL red = {.Blue = 0, .Green = 0, .Red = 0xFF, .Reserved = 0};
  for (int showing = 0; showing < 2; ++showing) {
    bool seen = false;
    waiting_ = [&] {
      seen = seen || ScreenShows(u"Continue?");
      IgnoreStatus(GraphicsOutput->Blt(GraphicsOutput, &red, EfiBltVideoFill, 0, 0, 0, 0, 4, 4, 0));
    };
    Type({kEnter});
    UINT8 choice = 9;
    ASSERT_EQ(PostManagerServices().ShowPostMessageBox(u"Question", u"Continue?", 3, &choice), EFI_SUCCESS);
    EXPECT_EQ(choice, 0);
    EXPECT_TRUE(seen) << showing;
    EXPECT_EQ(fake.GraphicsOutput().Pixel(1, 1).Red, 0) << showing;
  }
  CurrentPostStatus = PostStatus::None;
  GraphicsOutput = nullptr;
  EXPECT_EQ(overrun_, 0);
}

// What was written under the quiet logo shows once the text POST screen
// takes its place.
TEST_F(DialogTest, SwitchingToTheTextScreenShowsTheMessagesWrittenUnderTheLogo) {
  GiveGraphicsOutputADevicePath();
  SetQuietBoot(true);
  ASSERT_EQ(PostManagerServices().ShowPostMessage(u"behind the logo"), EFI_SUCCESS);
  EXPECT_FALSE(ScreenShows(u"behind the logo"));
  ASSERT_EQ(PostManagerServices().SwitchToTextPostScreen(), EFI_SUCCESS);
  EXPECT_FALSE(QuietBootActive());
  EXPECT_TRUE(ScreenShows(u"behind the logo"));
  EXPECT_EQ(PostManagerServices().SwitchToTextPostScreen(), EFI_UNSUPPORTED);
  GraphicsOutput = nullptr;
  CurrentPostStatus = PostStatus::None;
}

}  // namespace
