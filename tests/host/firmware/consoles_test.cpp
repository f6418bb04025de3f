/*
 * Drives the fake firmware's consoles through the UEFI protocol pointers a driver would use, then
 * checks the result through the fake's own accessors. Key input goes the other way: the tests push
 * keys into the fake and read them back with protocol calls. Steps inside a test build on each
 * other, because cursor, clock, key queue and pixels carry over from one call to the next.
 */
#include <gmock/gmock.h>

#include "platform/owned.h"
#include "tests/firmware/firmware_test.h"

namespace {

class ConsolesTest : public FirmwareTest {};

TEST_F(ConsolesTest, TextOutputWrapsScrollsAndKeepsAttributes) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* out = fake.SystemTable()->ConOut;
  ASSERT_EQ(out->SetMode(out, 2), EFI_SUCCESS);
  EXPECT_EQ(fake.TextOutput().Columns(), 100u);
  ASSERT_EQ(out->SetAttribute(out, EfiTextAttribute(EFI_WHITE, EFI_BLUE)), EFI_SUCCESS);
  // Two cells are left in the row, so 'a' lands in column 98, 'b' in 99 and 'c' wraps to column 0
  // of row 1.
  ASSERT_EQ(out->SetCursorPosition(out, 98, 0), EFI_SUCCESS);
  ASSERT_EQ(out->OutputString(out, u"abc"), EFI_SUCCESS);
  EXPECT_EQ(fake.TextOutput().At(99, 0).character, u'b');
  EXPECT_EQ(fake.TextOutput().At(0, 1).character, u'c');
  EXPECT_EQ(fake.TextOutput().At(0, 1).attribute, EfiTextAttribute(EFI_WHITE, EFI_BLUE));
  // Row 30 is the bottom row, so the line feed scrolls the screen by one: "last" moves up to row
  // 29 and "next" is written in row 30.
  ASSERT_EQ(out->SetCursorPosition(out, 0, 30), EFI_SUCCESS);
  ASSERT_EQ(out->OutputString(out, u"last\r\nnext"), EFI_SUCCESS);
  EXPECT_EQ(fake.TextOutput().Row(29).substr(0, 4), u"last");
  EXPECT_EQ(fake.TextOutput().Row(30).substr(0, 4), u"next");
  EXPECT_EQ(fake.TextOutput().Row(0).substr(0, 1), u"c");  // the first row scrolled away
  // Columns run from 0 to 99 in this mode, so 100 is the first one refused.
  EXPECT_EQ(out->SetCursorPosition(out, 100, 0), EFI_UNSUPPORTED);
  EXPECT_EQ(out->SetMode(out, 3), EFI_UNSUPPORTED);
  EXPECT_EQ(out->SetAttribute(out, 0x80), EFI_UNSUPPORTED);
}

TEST_F(ConsolesTest, KeysQueueAndSignalWaitForKey) {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* in = fake.SystemTable()->ConIn;
  EXPECT_EQ(fake.BootServices()->CheckEvent(in->WaitForKey), EFI_NOT_READY);
  // Runs while WaitForEvent has nothing signalled, and supplies the key once the clock reaches 50
  // ms.
  fake.Events().SetIdleHandler([this] {
    if (fake.Events().Now() >= 50 * FakeEvents::kUnitsPerMillisecond) fake.TextInput().PushKey(SCAN_F2, 0);
  });
  UINTN index = 1;
  ASSERT_EQ(fake.BootServices()->WaitForEvent(1, &in->WaitForKey, &index), EFI_SUCCESS);
  EXPECT_EQ(fake.Events().Now(), 50 * FakeEvents::kUnitsPerMillisecond);
  // The handler would push another F2 on a later idle step, so it goes before the queue is read.
  fake.Events().SetIdleHandler({});
  EFI_INPUT_KEY key{};
  ASSERT_EQ(in->ReadKeyStroke(in, &key), EFI_SUCCESS);
  EXPECT_EQ(key.ScanCode, SCAN_F2);
  EXPECT_EQ(in->ReadKeyStroke(in, &key), EFI_NOT_READY);

  auto* ex = HandleProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(fake.SystemTable()->ConsoleInHandle,
                                                                 EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID);
  ASSERT_NE(ex, nullptr);
  fake.TextInput().PushKey(SCAN_NULL, u'q', EFI_SHIFT_STATE_VALID | EFI_LEFT_ALT_PRESSED);
  EFI_KEY_DATA data{};
  ASSERT_EQ(ex->ReadKeyStrokeEx(ex, &data), EFI_SUCCESS);
  EXPECT_EQ(data.Key.UnicodeChar, u'q');
  EXPECT_EQ(data.KeyState.KeyShiftState, EFI_SHIFT_STATE_VALID | EFI_LEFT_ALT_PRESSED);
}

TEST_F(ConsolesTest, GraphicsModesFollowTheBoardAndBltChecksBounds) {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* gop = fake.GraphicsOutput().Protocol();
  EXPECT_EQ(gop->Mode->Info->HorizontalResolution, 1280u);
  PoolPtr<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
  UINTN size = 0;
  ASSERT_EQ(gop->QueryMode(gop, 2, &size, info.OutParam()), EFI_SUCCESS);
  EXPECT_EQ(info->VerticalResolution, 600u);
  ASSERT_EQ(gop->QueryMode(gop, 3, &size, info.OutParam()), EFI_SUCCESS);
  EXPECT_EQ(info->VerticalResolution, 768u);
  ASSERT_EQ(gop->SetMode(gop, 3), EFI_SUCCESS);

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL red{0, 0, 0xFF, 0};
  // Covers columns 10 to 13 and rows 10 to 11, so (13, 11) is the last red pixel and (14, 11) is
  // just outside.
  ASSERT_EQ(gop->Blt(gop, &red, EfiBltVideoFill, 0, 0, 10, 10, 4, 2, 0), EFI_SUCCESS);
  EXPECT_EQ(fake.GraphicsOutput().Pixel(13, 11).Red, 0xFF);
  EXPECT_EQ(fake.GraphicsOutput().Pixel(14, 11).Red, 0);
  ASSERT_EQ(gop->Blt(gop, nullptr, EfiBltVideoToVideo, 10, 10, 11, 11, 4, 2, 0), EFI_SUCCESS);
  EXPECT_EQ(fake.GraphicsOutput().Pixel(14, 12).Red, 0xFF);
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL read[3][2] = {};
  // Copies screen pixels (12..13, 10..11) into rows 1 and 2 of the array. Row 0 stays zero, and
  // the last argument gives the length of an array row in bytes.
  ASSERT_EQ(gop->Blt(gop, &read[0][0], EfiBltVideoToBltBuffer, 12, 10, 0, 1, 2, 2, 2 * sizeof(read[0][0])),
            EFI_SUCCESS);
  EXPECT_EQ(read[1][1].Red, 0xFF);
  EXPECT_EQ(read[0][0].Red, 0);
  // Five columns from 1020 end at 1024, past the right edge; below, two rows from 767 end at 768,
  // past the bottom.
  EXPECT_EQ(gop->Blt(gop, &red, EfiBltVideoFill, 0, 0, 1020, 0, 5, 1, 0), EFI_INVALID_PARAMETER);
  EXPECT_EQ(gop->Blt(gop, &red, EfiBltBufferToVideo, 0, 0, 0, 767, 1, 2, 0), EFI_INVALID_PARAMETER);
  // Three calls that worked plus two that were refused: the counter includes both.
  EXPECT_EQ(fake.GraphicsOutput().BltCalls(), 5u);
}

TEST_F(ConsolesTest, StatusCodesAreRecorded) {
  auto* codes = LocateProtocolInterface<EFI_STATUS_CODE_PROTOCOL>(EFI_STATUS_CODE_RUNTIME_PROTOCOL_GUID);
  ASSERT_NE(codes, nullptr);
  ASSERT_EQ(codes->ReportStatusCode(EFI_PROGRESS_CODE, 0x03058000, 0, nullptr, nullptr), EFI_SUCCESS);
  EXPECT_THAT(fake.StatusCode().Reports(),
              ::testing::ElementsAre(FakeStatusCode::Report{EFI_PROGRESS_CODE, 0x03058000}));
}

}  // namespace
