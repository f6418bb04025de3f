// The flush sends what changed and nothing else, and the console ends up
// showing the buffer.
#include <string>

#include "tests/host/textui/text_screen_fixture.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

class FlushTest : public TextScreenTest {
 protected:
  // Flushes the whole screen once so that the shadow matches the console.
  void Settle() {
    MarkRowsDirty(0, ScreenRows - 1);
    FlushScreenBuffer();
  }
  std::vector<UINTN> RowsStarted(const RecordingConsole& console) const {
    std::vector<UINTN> rows;
    for (const ConsoleCall& call : console.calls) {
      if (call.kind == ConsoleCall::Cursor && call.column == 0) rows.push_back(call.row);
    }
    return rows;
  }
};

struct RangeCase {
  UINT32 first;
  UINT32 last;
  std::vector<UINTN> rows;
};

class FlushRangeTest : public FlushTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(FlushRangeTest, VisitsTheDirtyRowsOnScreen) {
  for (UINT32 row = 0; row < ScreenRows; ++row) DrawStringAt(0, row, u"x", 0x07);
  RecordingConsole& console = Record();
  DirtyRowRange = {.First = GetParam().first, .Last = GetParam().last};
  FlushScreenBuffer();
  EXPECT_EQ(RowsStarted(console), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FlushRangeTest,
                         ::testing::Values(RangeCase{kNoDirtyRow, 3, {}}, RangeCase{3, kNoDirtyRow, {}},
                                           RangeCase{5, 2, {2, 3, 4, 5}}, RangeCase{29, 80, {29, 30}},
                                           RangeCase{31, 40, {}}));

TEST_F(FlushTest, OneChangedCellInALongRunGoesOutAlone) {
  DrawStringAt(0, 3, std::u16string(100, u'a').c_str(), 0x1F);
  Settle();
  RecordingConsole& console = Record();
  DrawStringAt(40, 3, u"X", 0);
  MarkRowsDirty(3, 3);
  FlushScreenBuffer();
  EXPECT_EQ(console.Outputs(), std::vector<std::u16string>{u"X"});
  ASSERT_FALSE(console.calls.empty());
  const ConsoleCall& cursor = console.calls[console.calls.size() - 2];
  EXPECT_EQ(cursor.kind, ConsoleCall::Cursor);
  EXPECT_EQ(cursor.column, 40u);
  EXPECT_EQ(ConsoleRow(3), std::u16string(40, u'a') + u"X" + std::u16string(59, u'a'));
  EXPECT_EQ(fake.TextOutput().At(40, 3).attribute, 0x1F);
}

TEST_F(FlushTest, ShortRunsGoOutWholeOneAfterTheOther) {
  Settle();
  RecordingConsole& console = Record();
  DrawStringAt(0, 0, u"aaaaa", 0x1F);
  DrawStringAt(5, 0, u"bbbbb", 0x2F);
  MarkRowsDirty(0, 0);
  FlushScreenBuffer();
  const std::vector<std::u16string> outputs = console.Outputs();
  ASSERT_GE(outputs.size(), 2u);
  EXPECT_EQ(outputs[0], u"aaaaa");
  EXPECT_EQ(outputs[1], u"bbbbb");
  // The second run starts where the first ended: no cursor move between them.
  UINTN between = 0;
  bool afterFirst = false;
  for (const ConsoleCall& call : console.calls) {
    if (call.kind == ConsoleCall::Output) {
      if (afterFirst) break;
      afterFirst = true;
    } else if (afterFirst && call.kind == ConsoleCall::Cursor) {
      ++between;
    }
  }
  EXPECT_EQ(between, 0u);
  EXPECT_EQ(ConsoleRow(0), u"aaaaabbbbb");
  EXPECT_EQ(fake.TextOutput().At(5, 0).attribute, 0x2F);
}

TEST_F(FlushTest, TheBottomRightCellNeverReachesTheConsole) {
  DrawStringAt(0, 0, u"top", 0x07);
  DrawStringAt(0, ScreenRows - 1, std::u16string(ScreenColumns, u'z').c_str(), 0x07);
  Settle();
  // A console scrolls when its last cell is written; row 0 would be lost.
  EXPECT_EQ(ConsoleRow(0), u"top");
  EXPECT_EQ(ConsoleRow(ScreenRows - 1), std::u16string(ScreenColumns - 1, u'z'));
}

TEST_F(FlushTest, AWideGlyphIsSentOnce) {
  Settle();
  RecordingConsole& console = Record();
  const CHAR16 text[] = {u'a', kIdeograph, u'b', u'\0'};
  DrawStringAt(0, 2, text, 0x07);
  MarkRowsDirty(2, 2);
  FlushScreenBuffer();
  EXPECT_EQ(console.Outputs(), std::vector<std::u16string>{text});
  EXPECT_EQ(Screen.Current->Characters[2 * ScreenColumns + 3], u'b');
}

TEST_F(FlushTest, WithoutALineBufferEveryCellGoesOutAndTheRangeStays) {
  DrawStringAt(0, 1, u"ab", 0x07);
  RecordingConsole& console = Record();
  MarkRowsDirty(1, 1);
  fake.FailAllocation(1);
  FlushScreenBuffer();
  const std::vector<std::u16string> outputs = console.Outputs();
  ASSERT_EQ(outputs.size(), ScreenColumns);
  EXPECT_EQ(outputs[0], u"a");
  EXPECT_EQ(outputs[1], u"b");
  EXPECT_EQ(DirtyRowRange.First, 1u);
  EXPECT_EQ(DirtyRowRange.Last, 1u);
  console.calls.clear();
  FlushScreenBuffer();  // the shadow was not updated: the row goes out again, as one run
  ASSERT_EQ(console.Outputs().size(), 1u);
  EXPECT_TRUE(console.Outputs()[0].starts_with(u"ab "));
  EXPECT_EQ(DirtyRowRange.First, kNoDirtyRow);
}

TEST_F(FlushTest, ARestoredScreenIsRepaintedWholeAndOnlyASavedCopyIsTaken) {
  DrawStringAt(0, 4, u"under the box", 0x07);
  Settle();
  TextScreenBuffer* saved = SaveScreenBuffer();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->Signature, kSavedScreenSignature);
  FillRectangle(0, 3, 20, 3, 0x70);
  MarkRowsDirty(3, 5);
  FlushScreenBuffer();
  EXPECT_EQ(ConsoleRow(4), u"");
  // A live buffer is no saved copy: nothing happens, and it stays ours.
  TextScreenBuffer* live = SaveScreenBuffer();
  ASSERT_NE(live, nullptr);
  live->Signature = kLiveScreenSignature;
  RestoreScreenBuffer(live);
  EXPECT_EQ(ConsoleRow(4), u"");
  EXPECT_EQ(fake.BootServices()->FreePool(live), EFI_SUCCESS);
  RestoreScreenBuffer(saved);  // frees the copy; the leak check sees it
  EXPECT_EQ(ConsoleRow(4), u"under the box");
  EXPECT_EQ(fake.TextOutput().At(0, 4).attribute, 0x07);
}

TEST_F(FlushTest, AClearedScreenIsShownAgainByTheNextFlush) {
  DrawStringAt(0, 0, u"kept", 0x07);
  Settle();
  ClearScreen();
  EXPECT_EQ(ConsoleRow(0), u"");
  DrawStringAt(0, 0, u"kept", 0x07);
  MarkRowsDirty(0, 0);
  FlushScreenBuffer();
  EXPECT_EQ(ConsoleRow(0), u"kept");
}

}  // namespace
