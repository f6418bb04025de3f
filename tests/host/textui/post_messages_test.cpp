// POST messages: below the logo, in their attribute, scrolling, and hidden
// until the text POST screen shows them.
#include "textui/post_messages.h"

#include <string>

#include "engine/post_status.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/logo_screen.h"
#include "textui/screen.h"

namespace {

using PostMessagesTest = TextScreenTest;

std::u16string Line(int n) {
  return u"line " + std::u16string(1, static_cast<char16_t>(u'A' + n % 26)) +
         std::u16string(1, static_cast<char16_t>(u'a' + n / 26));
}

TEST_F(PostMessagesTest, LinesWaitForTheAreaThenStandBelowTheLogoInTheirAttribute) {
  PostAttribute = 0x1E;
  ASSERT_EQ(WritePostMessage(u"first", true), EFI_SUCCESS);
  ASSERT_EQ(WritePostMessage(u"second", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(0), u"");  // not shown before the area is ready
  SetPostMessageAreaTop(4);
  EXPECT_EQ(ConsoleRow(3), u"");
  EXPECT_EQ(ConsoleRow(4), u"first");
  EXPECT_EQ(ConsoleRow(5), u"second");
  EXPECT_EQ(fake.TextOutput().At(0, 4).attribute, 0x1E);
  ASSERT_EQ(WritePostMessage(u"third", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(6), u"third");
}

TEST_F(PostMessagesTest, FortyLinesScrollTheAreaAndKeepTheNewest) {
  SetPostMessageAreaTop(4);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(WritePostMessage(Line(i).c_str(), true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(3), u"");
  // Rows 4..30 hold the last 27 lines.
  EXPECT_EQ(ConsoleRow(4), Line(13));
  EXPECT_EQ(ConsoleRow(30), Line(39));
  ASSERT_EQ(WritePostMessage(u"one text\nof two lines", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(29), u"one text");
  EXPECT_EQ(ConsoleRow(30), u"of two lines");
}

TEST_F(PostMessagesTest, OneTextOfMoreLinesThanTheScreenScrollsLineByLine) {
  SetPostMessageAreaTop(0);
  std::u16string text;
  for (int i = 0; i < 45; ++i) text += Line(i) + u"\n";
  text += u"end";
  ASSERT_EQ(WritePostMessage(text.c_str(), true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(30), u"end");
  EXPECT_EQ(ConsoleRow(29), Line(44));
  EXPECT_EQ(ConsoleRow(0), Line(15));
}

TEST_F(PostMessagesTest, TheCursorFollowsTextsWithoutNewLineAndLineEnds) {
  SetPostMessageAreaTop(0);
  ASSERT_EQ(WritePostMessage(u"abc", false), EFI_SUCCESS);
  ASSERT_EQ(WritePostMessage(u"abc", false), EFI_SUCCESS);
  EXPECT_EQ(PostMessageArea.CursorColumn, 6u);
  ASSERT_EQ(WritePostMessage(u"\ra\rb", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(0), u"bbcabc");
  ASSERT_EQ(WritePostMessage(u"a\r\nb", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(1), u"a");
  EXPECT_EQ(ConsoleRow(2), u"b");
}

TEST_F(PostMessagesTest, ALineWiderThanTheAreaWrapsAndACursorPastTheLimitStartsANewLine) {
  SetPostMessageAreaTop(0);
  PostMessageArea.RightLimit = 10;
  ASSERT_EQ(WritePostMessage(u"0123456789abcdef", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(0), u"0123456789");
  EXPECT_EQ(ConsoleRow(1), u"abcdef");
  PostMessageArea.CursorColumn = 60;  // beyond the right limit
  ASSERT_EQ(WritePostMessage(u"next", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(3), u"next");
}

TEST_F(PostMessagesTest, ALogoTallerThanTheScreenStillLeavesTheLastRow) {
  ASSERT_EQ(WritePostMessage(u"old", true), EFI_SUCCESS);
  ASSERT_EQ(WritePostMessage(u"new", true), EFI_SUCCESS);
  SetPostMessageAreaTop(500);
  EXPECT_EQ(ConsoleRow(ScreenRows - 1), u"new");
  EXPECT_EQ(ConsoleRow(0), u"");
  ASSERT_EQ(WritePostMessage(u"newer", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(ScreenRows - 1), u"newer");
}

TEST_F(PostMessagesTest, TheTextPostScreenShowsTheMessagesAgainAfterClearingTheConsole) {
  SetPostMessageAreaTop(0);
  ASSERT_EQ(WritePostMessage(u"shown", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(0), u"shown");
  ShowPostTextScreen();
  EXPECT_EQ(ConsoleRow(0), u"shown");
  EXPECT_EQ(CurrentPostStatus, PostStatus::PostScreen);
}

TEST_F(PostMessagesTest, UnderTheQuietLogoMessagesWaitForTheTextScreen) {
  SetQuietBoot(true);
  ASSERT_EQ(WritePostMessage(u"behind the logo", true), EFI_SUCCESS);
  EXPECT_EQ(ConsoleRow(0), u"");
  ShowPostTextScreen();
  EXPECT_EQ(ConsoleRow(0), u"behind the logo");
}

TEST_F(PostMessagesTest, BootingKeepsTheConsoleClearAndTheMessagesBack) {
  ASSERT_EQ(WritePostMessage(u"held", true), EFI_SUCCESS);
  CurrentPostStatus = PostStatus::Booting;
  ShowPostTextScreen();
  EXPECT_EQ(ConsoleRow(0), u"");
  EXPECT_EQ(CurrentPostStatus, PostStatus::Booting);
}

}  // namespace
