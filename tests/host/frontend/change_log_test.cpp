// The change log: value texts over the full width, the log's lines read
// back whatever its bytes, and the save that writes it.
#include "frontend/change_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/confirm_box.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr EFI_GUID kChangeLogGuid = {0x4034591C, 0x48EA, 0x4CDC, {0x86, 0x4F, 0xE7, 0xCB, 0x61, 0xCF, 0xD0, 0xF2}};

std::u16string Text(const PoolPtr<CHAR16>& text) { return text ? std::u16string(text.Get()) : u"<none>"; }

class ChangeLogTest : public VariablesTest {
 protected:
  void TearDown() override {
    ReleaseChangeLog();
    ReleaseConfirmBoxPage();
    Pages = {};
    Session = {};
    ReleaseApplication();
    VariablesTest::TearDown();
  }
  static Bytes Log(std::u16string_view text) {
    Bytes bytes(text.size() * 2);
    for (UINTN i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<UINT8>(text[i]);
      bytes[2 * i + 1] = static_cast<UINT8>(text[i] >> 8);
    }
    return bytes;
  }
  static std::vector<std::u16string> Lines(const Bytes& log) {
    TextLines lines;
    SplitChangeLog(log, lines);
    std::vector<std::u16string> out;
    for (UINTN i = 0; i < lines.Count(); ++i) out.emplace_back(lines.At(i));
    return out;
  }
};

TEST_F(ChangeLogTest, ValuesPrintOverTheirFullWidth) {
  EXPECT_EQ(Text(UnsignedValueText(0x10, true)), u"10");
  EXPECT_EQ(Text(UnsignedValueText(0x10, false)), u"16");
  EXPECT_EQ(Text(UnsignedValueText(0, false)), u"0");
  // A change in the high half of a wide value shows.
  EXPECT_EQ(Text(UnsignedValueText(0x1'0000'0000, true)), u"100000000");
  EXPECT_EQ(Text(UnsignedValueText(~UINT64{0}, false)), u"18446744073709551615");
  EXPECT_EQ(Text(UnsignedValueText(0xFFFFFFFF, false)), u"4294967295");
}

TEST_F(ChangeLogTest, TheLogIsReadNoFurtherThanItsBytes) {
  using std::u16string_view;
  EXPECT_EQ(Lines(Log(u16string_view(u"[2026/01/02 03:04:05]\0A [1]->[2]\0[t2]\0B [x]->[y]\0", 49))),
            (std::vector<std::u16string>{u"[2026/01/02 03:04:05]", u"A [1]->[2]", u"[t2]", u"B [x]->[y]"}));
  // No final end mark, and an odd last byte.
  Bytes cut = Log(u16string_view(u"one\0two", 7));
  cut.push_back('z');
  EXPECT_EQ(Lines(cut), (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_TRUE(Lines({}).empty());
}

TEST_F(ChangeLogTest, AFailedSaveWritesNoLogAndLeavesSetupOpen) {
  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2});
  ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  BuildConfirmBoxPage();
  TextLines lines;
  ASSERT_TRUE(lines.Append(PoolPtr<CHAR16>(DuplicateString(u"Fan [Auto]->[Full]"))));
  AppendChangeLogBlock(lines);
  const UINT8 edited = 5;
  ASSERT_EQ(SetVariableBytes(kSetup, 0, 1, &edited), EFI_SUCCESS);

  fake.Variables().FailVariableWrite(1);
  EXPECT_FALSE(SaveAndResetFromReview());
  EXPECT_EQ(GetApplication().stop, 0);
  EXPECT_EQ(Session.reset_required, 0);
  EXPECT_FALSE(fake.Variables().Data(u"BiosEventLog", kChangeLogGuid).has_value());
  EXPECT_NE(PendingChangeLog.size, 0U);  // kept for the next try

  EXPECT_TRUE(SaveAndResetFromReview());
  EXPECT_EQ(GetApplication().stop, 1);
  EXPECT_EQ(Session.reset_required, 1);
  const auto written = fake.Variables().Data(u"BiosEventLog", kChangeLogGuid);
  ASSERT_TRUE(written.has_value());
  const std::vector<std::u16string> read = Lines(*written);
  ASSERT_EQ(read.size(), 2U);
  EXPECT_EQ(read[0].size(), std::u16string(u"[yyyy/mm/dd hh:mm:ss]").size());
  EXPECT_EQ(read[1], u"Fan [Auto]->[Full]");
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{5, 2}));
}

}  // namespace
