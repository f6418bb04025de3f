// The message box: buttons, the keys that choose, the percentage bar, and
// boxes too tall or given no options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/post_status.h"
#include "tests/host/textui/box_fixture.h"
#include "textui/built_opcodes.h"
#include "textui/screen.h"

namespace {

class MessageBoxTest : public BoxTest {
 protected:
  void TearDown() override {
    IgnoreStatus(MessageBoxControlClass.Control.Object.Destroy(box_, true));
    BoxTest::TearDown();
  }
  MessageBoxControl& Make(UINT8 type, EFI_STRING_ID text = kShortTextId) {
    BaseObject* object = nullptr;
    EXPECT_EQ(MessageBoxControlClass.Control.Object.Create(&object), EFI_SUCCESS);
    box_ = static_cast<MessageBoxControl*>(object);
    prompt_ = {.Reserved0 = 0, .Title = kTitleId, .Reserved4 = 0, .TextHandle = kEngineStringsHandle, .Text = text};
    const ControlRecord record = RecordForOpcode(&prompt_, kEngineStringsHandle, ControlType::Locked);
    EXPECT_EQ(box_->Methods->Initialize(box_, &record), EFI_SUCCESS);
    EXPECT_EQ(MessageBoxControlClass.SetMessageBoxType(box_, type), EFI_SUCCESS);
    IgnoreStatus(box_->Methods->SetCallback(box_, nullptr, Store, &data_));
    return *box_;
  }
  static void Store(BaseObject*, BaseObject*, void* data) {
    chosen = static_cast<ControlCallbackData*>(data)->Payload.Choice;
  }
  std::u16string ButtonRow() const { return BufferRow(box_->Top + box_->Height - 2u); }

  static inline UINT8 chosen = 255;
  MessageBoxControl* box_ = nullptr;
  MessageBoxPrompt prompt_{};
  ControlCallbackData data_{.Kind = CallbackKind::MessageBoxChoice, .Size = 12, .Payload = {}};
};

TEST_F(MessageBoxTest, KeysChooseTheButtonsOfEachType) {
  struct Row {
    UINT8 type;
    std::vector<std::pair<UINT16, CHAR16>> keys;
    UINT8 choice;
  };
  const Row rows[] = {
      {0x03, {{0, u'\r'}}, 0},
      {0x03, {{SCAN_RIGHT, 0}, {0, u'\r'}}, 1},
      {0x03, {{SCAN_RIGHT, 0}, {SCAN_LEFT, 0}, {0, u'\r'}}, 0},
      {0x03, {{SCAN_ESC, 0}}, 1},
      {0x12, {{SCAN_RIGHT, 0}, {0, u'\r'}}, 1},
      // Ok alone has no second button to move to.
      {0x01, {{SCAN_RIGHT, 0}, {0, u'\r'}}, 0},
      {0x07, {{SCAN_RIGHT, 0}, {0, u'\r'}}, 0},
      // Without buttons Enter chooses nothing; Escape still ends the box.
      {0x00, {{0, u'\r'}}, 255},
      {0x00, {{SCAN_ESC, 0}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    Make(row.type);
    ASSERT_EQ(box_->Methods->Draw(box_), EFI_SUCCESS);
    chosen = 255;
    for (auto [scan, character] : row.keys) IgnoreStatus(box_->Methods->HandleAction(box_, &Key(scan, character)));
    EXPECT_EQ(chosen, row.choice);
    ASSERT_EQ(box_->Methods->Destroy(box_, true), EFI_SUCCESS);
    box_ = nullptr;
  }
}

TEST_F(MessageBoxTest, YesAndNoStandOnTheButtonRowWithTheSelectionHighlighted) {
  MessageBoxControl& box = Make(0x03);
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  const std::u16string buttons = ButtonRow();
  const UINTN yes = buttons.find(u"Yes");
  ASSERT_NE(yes, std::u16string::npos);
  EXPECT_NE(buttons.find(u"No", yes), std::u16string::npos);
  const UINT32 row = box.Top + box.Height - 2u;
  EXPECT_EQ(Screen.Current->Attributes[row * ScreenColumns + yes], 0x0F);
  EXPECT_NE(BufferRow(box.Top + 2).find(u"Continue?"), std::u16string::npos);
  EXPECT_NE(BufferRow(box.Top).find(u" Question "), std::u16string::npos);
}

TEST_F(MessageBoxTest, ThePercentageBarShowsItsFigureAndStopsAtAHundred) {
  const std::pair<UINT64, std::u16string> rows[] = {
      {0, u"0%"}, {5, u"5%"}, {50, u"50%"}, {100, u"100%"}, {130, u"100%"}};
  for (const auto& [percent, figure] : rows) {
    SCOPED_TRACE(percent);
    MessageBoxControl& box = Make(0x05);
    box.Percentage = percent;
    ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
    const std::u16string separator = BufferRow(box.Top + box.Height - 3u);
    EXPECT_NE(separator.find(u"─" + figure + u"─"), std::u16string::npos);
    const std::u16string bar = RowText(box.Top + box.Height - 2u, box.Left + 1, box.Width - 2u);
    const UINTN filled = std::count(bar.begin(), bar.end(), u'█');
    if (percent >= 100) EXPECT_EQ(filled, box.Width - 2u);
    if (percent == 0) EXPECT_EQ(filled, 0u);
    if (percent == 50) EXPECT_GT(filled, 0u);
    ASSERT_EQ(box.Methods->Destroy(&box, true), EFI_SUCCESS);
    box_ = nullptr;
  }
}

TEST_F(MessageBoxTest, OptionButtonsWithoutOptionsDrawNoneForEveryAlignment) {
  for (UINT8 type : {UINT8{0x04}, UINT8{0x14}, UINT8{0x24}}) {
    MessageBoxControl& box = Make(type);
    ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
    IgnoreStatus(box.Methods->HandleAction(&box, &Key(SCAN_RIGHT, 0)));
    EXPECT_EQ(box.Selected, 0);
    ASSERT_EQ(box.Methods->Destroy(&box, true), EFI_SUCCESS);
    box_ = nullptr;
  }
}

TEST_F(MessageBoxTest, AMessageTallerThanTheScreenKeepsItsButtonsOnIt) {
  MessageBoxControl& box = Make(0x01, kTallTextId);
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  EXPECT_LE(box.Top + box.Height, ScreenRows);
  EXPECT_NE(ButtonRow().find(u"Ok"), std::u16string::npos);
}

TEST_F(MessageBoxTest, DestroyPutsBackTheScreenInEveryPostStatus) {
  DrawStringAt(40, 15, u"under the box", 0x07);
  for (PostStatus status : {PostStatus::PostScreen, PostStatus::SetupRunning}) {
    CurrentPostStatus = status;
    MessageBoxControl& box = Make(0x03);
    ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
    EXPECT_EQ(BufferRow(15).find(u"under the box"), std::u16string::npos);
    ASSERT_EQ(box.Methods->Destroy(&box, true), EFI_SUCCESS);
    box_ = nullptr;
    EXPECT_EQ(BufferRow(15), std::u16string(40, u' ') + u"under the box");
  }
}

}  // namespace
