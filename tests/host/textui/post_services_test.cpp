// The post manager's table: what each member refuses, the progress bar,
// and the hand-over to the graphical POST when the board has one.
#include "textui/post_services.h"

#include <gtest/gtest.h>

#include "boot/post_state.h"
#include "engine/engine.h"
#include "engine/post_status.h"
#include "engine/upcalls.h"
#include "tests/firmware/graphical_post.h"
#include "tests/host/textui/box_fixture.h"
#include "textui/graphical_post.h"
#include "textui/post_messages.h"
#include "textui/progress_bar.h"
#include "textui/screen.h"

namespace {

constexpr EFI_STATUS kAnswer = EFI_ALREADY_STARTED;

PostMenuItem Item() {
  PostMenuItem item{};
  item.StringId = kFirstItemId;
  return item;
}

class PostServicesTest : public BoxTest {
 protected:
  void TearDown() override {
    ReleaseProgressBar();
    ProgressBar = {};
    PostFlow.PostManagerReady = 1;
    CurrentPostStatus = PostStatus::None;
    GraphicalPost = nullptr;
    BoxTest::TearDown();
  }
  POST_MANAGER_PROTOCOL& services = PostManagerServices();
};

TEST_F(PostServicesTest, MessagesAnswerOnlyWhileReadyAndWithTheRightFlags) {
  PostFlow.PostManagerReady = 0;
  EXPECT_EQ(services.ShowPostMessage(u"hidden"), EFI_UNSUPPORTED);
  EXPECT_EQ(services.SwitchToTextPostScreen(), EFI_UNSUPPORTED);
  PostFlow.PostManagerReady = 1;
  for (const UINT64 flags : {UINT64{0}, UINT64{2}}) EXPECT_EQ(services.ShowPostMessageEx(u"x", flags), EFI_UNSUPPORTED);
  for (UINT32 row = 0; row < ScreenRows; ++row) EXPECT_EQ(BufferRow(row).find(u'x'), std::u16string::npos);
  EXPECT_EQ(services.ShowPostMessageEx(u"kept", 1), EFI_SUCCESS);
  UINT64 column = 0;
  UINT64 row = 0;
  ASSERT_EQ(services.GetPostCursor(&column, &row), EFI_SUCCESS);
  EXPECT_EQ(column, 4u);
}

TEST_F(PostServicesTest, CursorStaysOnTheScreenAndNullOutputsAreRefused) {
  EXPECT_EQ(services.SetPostCursor(ScreenColumns - 1, ScreenRows - 1), EFI_SUCCESS);
  UINT64 column = 0;
  UINT64 row = 0;
  ASSERT_EQ(services.GetPostCursor(&column, &row), EFI_SUCCESS);
  EXPECT_EQ(column, ScreenColumns - 1);
  EXPECT_EQ(row, ScreenRows - 1);
  EXPECT_EQ(services.SetPostCursor(ScreenColumns, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(services.SetPostCursor(0, ScreenRows), EFI_UNSUPPORTED);
  EXPECT_EQ(services.GetPostCursor(nullptr, &row), EFI_INVALID_PARAMETER);
  EXPECT_EQ(services.GetPostAttribute(nullptr), EFI_INVALID_PARAMETER);
  ASSERT_EQ(services.SetPostAttribute(0x1E), EFI_SUCCESS);
  UINT8 attribute = 0;
  ASSERT_EQ(services.GetPostAttribute(&attribute), EFI_SUCCESS);
  EXPECT_EQ(attribute, 0x1E);
  PostAttribute = 0;
}

TEST_F(PostServicesTest, MenuWaitsForTheBootWait) {
  PostMenuItem item = Item();
  UINT16 selection = 0;
  CurrentPostStatus = PostStatus::QuietBootScreen;
  EXPECT_EQ(services.ShowPostMenu(nullptr, 0, 0, &item, 1, &selection), EFI_NOT_READY);
}

TEST_F(PostServicesTest, ProgressBarIsWholeStepsAndItsColoursAreNotLeaked) {
  EXPECT_EQ(services.AdvanceProgressBar(), EFI_UNSUPPORTED);
  EXPECT_EQ(services.InitProgressBar(10, 20, 305, 8, 0), EFI_INVALID_PARAMETER);
  ASSERT_EQ(services.InitProgressBar(10, 20, 305, 8, 10), EFI_SUCCESS);
  EXPECT_EQ(ProgressBar.Width, 300u);
  EXPECT_EQ(ProgressBar.Step, 30u);
  EXPECT_FALSE(ProgressBar.DrawAllowed);
  // Set up twice: the colours of the first set-up are not leaked.
  ASSERT_EQ(services.InitProgressBar(10, 20, 305, 8, 10), EFI_SUCCESS);
  for (int step = 0; step < 11; ++step) ASSERT_EQ(services.AdvanceProgressBar(), EFI_SUCCESS);
  EXPECT_EQ(ProgressBar.Filled, 330u);
}

// Every member with a graphical counterpart hands the call over with its
// arguments and passes the answer back; without the protocol the text
// path answers.
TEST_F(PostServicesTest, MembersForwardToTheGraphicalPostAndPassItsStatusBack) {
  CurrentPostStatus = PostStatus::BootWait;
  PostMenuItem item = Item();
  UINT16 selection = 0;
  TextEntryItem entry{};
  entry.PromptId = kFirstItemId;
  entry.MaximumLength = 4;
  void* handle = nullptr;
  const MessageBoxHotkey key{.ScanCode = SCAN_F1, .Character = 0, .ShiftState = 0};
  UINT8 choice = 0;
  {
    FakeGraphicalPost post(fake.Protocols());
    post.answer = kAnswer;
    EXPECT_EQ(services.ShowPostMessageBox(u"T", u"x", 3, &choice), kAnswer);
    EXPECT_EQ(services.InitProgressBar(1, 2, 3, 4, 5), kAnswer);
    EXPECT_EQ(services.AdvanceProgressBar(), kAnswer);
    EXPECT_EQ(services.ShowInfoBox(u"I", u"x", 7, nullptr), kAnswer);
    EXPECT_EQ(services.ShowPostMenu(nullptr, 9, 10, &item, 1, &selection), kAnswer);
    EXPECT_EQ(services.ShowMessageBoxWithKeys(u"K", u"x", nullptr, 4, 1, nullptr, 0, &key, 1, &choice, nullptr),
              kAnswer);
    EXPECT_EQ(services.ShowProgressMessageBox(2, u"P", nullptr, nullptr, 40, &handle, nullptr), kAnswer);
    EXPECT_EQ(services.ShowTextEntryBox(EngineHiiHandle, 11, &entry, 1, nullptr), kAnswer);
    const std::vector<GraphicalPostCall> calls = post.Forwarded();
    ASSERT_EQ(calls.size(), 8u);
    const std::vector<std::pair<std::string, std::vector<UINT64>>> expected = {{"ShowMessageBox", {3}},
                                                                               {"InitProgressBar", {1, 2, 3, 4, 5}},
                                                                               {"AdvanceProgressBar", {}},
                                                                               {"ShowInfoBox", {7}},
                                                                               {"ShowMenu", {9, 10, 1}},
                                                                               {"ShowMessageBoxWithKeys", {4, 1, 0, 1}},
                                                                               {"ShowProgressMessageBox", {2, 40}},
                                                                               {"ShowTextEntryBox", {11, 1}}};
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(calls[i].member, expected[i].first);
      EXPECT_EQ(calls[i].numbers, expected[i].second) << calls[i].member;
    }
    EXPECT_EQ(calls[0].text, u"T");
    EXPECT_EQ(calls[4].pointer, &item);
    EXPECT_EQ(calls[5].pointer, &key);
    EXPECT_EQ(calls[7].pointer, &entry);
    EXPECT_FALSE(ProgressBar.SetUp);
  }
  GraphicalPost = nullptr;
  EXPECT_EQ(services.InitProgressBar(1, 2, 3, 4, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(services.ShowProgressMessageBox(2, u"P", nullptr, nullptr, 40, &handle, nullptr), EFI_UNSUPPORTED);
}

}  // namespace
