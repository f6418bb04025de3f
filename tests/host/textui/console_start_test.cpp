// Console start: the text mode is fitted to the screen buffers, and the
// POST lines written before follow the new row width.
#include "boot/drive_security.h"
#include "boot/post_state.h"
#include "engine/console_notify.h"
#include "engine/firmware_services.h"
#include "engine/memory.h"
#include "engine/strings.h"
#include "engine/upcalls.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/post_messages.h"
#include "textui/screen.h"

namespace {

class ConsoleStartTest : public TextScreenTest {
 protected:
  ConsoleStartTest() {
    Console = {};
    PostFlow = {};
  }
  void TearDown() override {
    CloseEventAndClear(&PostFlow.PostKeyPollTimer);
    CloseHddSecurityNotify();
    // The language list lives as long as the driver does.
    for (UINTN i = 0; i < Languages.Count; ++i) {
      IgnoreStatus(FreePoolAndClear(&Languages.Records[i].AsciiCode));
      IgnoreStatus(FreePoolAndClear(&Languages.Records[i].Code));
      IgnoreStatus(FreePoolAndClear(&Languages.Records[i].Name));
    }
    IgnoreStatus(FreePoolAndClear(&Languages.Records));
    Languages = {};
    TextScreenTest::TearDown();
  }
};

struct ModeCase {
  UINTN consoleMode;
  UINT32 columns;
  UINT32 rows;
};

class ConsoleModeTest : public ConsoleStartTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ConsoleModeTest, AdoptsOnlyASmallerModeAndKeepsTheLinesWrittenBefore) {
  ASSERT_EQ(fake.TextOutput().SetMode(GetParam().consoleMode), EFI_SUCCESS);
  ASSERT_EQ(WritePostMessage(u"first", true), EFI_SUCCESS);
  ASSERT_EQ(WritePostMessage(u"second", true), EFI_SUCCESS);
  InitConsoleAndSignOn();
  EXPECT_EQ(ScreenColumns, GetParam().columns);
  EXPECT_EQ(ScreenRows, GetParam().rows);
  EXPECT_EQ(BufferRow(0), u"first");
  EXPECT_EQ(BufferRow(1), u"second");
  EXPECT_EQ(ConsoleRow(0), u"first");
  EXPECT_EQ(ConsoleRow(1), u"second");
}

INSTANTIATE_TEST_SUITE_P(Modes, ConsoleModeTest,
                         ::testing::Values(ModeCase{0, 80, 25},  // 80 x 25: smaller both ways
                                           ModeCase{2, 100, 31}));

TEST_F(ConsoleStartTest, AModeTallerButNarrowerKeepsTheWideLayout) {
  ASSERT_EQ(fake.TextOutput().SetMode(1), EFI_SUCCESS);  // 80 x 50
  InitConsoleAndSignOn();
  EXPECT_EQ(ScreenColumns, kWideScreenColumns);
  EXPECT_EQ(ScreenRows, kWideScreenRows);
}

TEST_F(ConsoleStartTest, ThePreferredModeIsTheOneOfTheScreenSizeElseModeZeroAtTheNarrowLayout) {
  ASSERT_EQ(fake.TextOutput().SetMode(0), EFI_SUCCESS);
  EXPECT_EQ(SetPreferredTextMode(), EFI_SUCCESS);
  EXPECT_EQ(fake.TextOutput().Mode().Mode, 2);
  ScreenRows = 30;  // no console mode has it
  EXPECT_EQ(SetPreferredTextMode(), EFI_SUCCESS);
  EXPECT_EQ(fake.TextOutput().Mode().Mode, 0);
  EXPECT_EQ(ScreenColumns, kNarrowScreenColumns);
  EXPECT_EQ(ScreenRows, kNarrowScreenRows);
}

TEST_F(ConsoleStartTest, TheGraphicsOutputMustBelongToADevice) {
  LocateGraphicsOutput();
  EXPECT_EQ(GraphicsOutput, nullptr);
  GiveGraphicsOutputADevicePath();
  LocateGraphicsOutput();
  EXPECT_EQ(GraphicsOutput, fake.GraphicsOutput().Protocol());
}

}  // namespace
