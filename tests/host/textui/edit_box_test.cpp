// The edit box: typing up to the maximum, Backspace and Escape, a masked
// field, and texts longer than the field.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/textui/box_fixture.h"
#include "textui/built_opcodes.h"
#include "textui/screen.h"

namespace {

class EditBoxTest : public BoxTest {
 protected:
  void TearDown() override {
    IgnoreStatus(EditBoxControlClass.Control.Object.Destroy(box_, true));
    BoxTest::TearDown();
  }
  EditBoxControl& Make(UINT8 maximum, const CHAR16* text) {
    BaseObject* object = nullptr;
    EXPECT_EQ(EditBoxControlClass.Control.Object.Create(&object), EFI_SUCCESS);
    box_ = static_cast<EditBoxControl*>(object);
    opcode_ = MakeStringOpcode(kTitleId, maximum);
    const ControlRecord record = RecordForOpcode(&opcode_, kEngineStringsHandle, ControlType::String);
    EXPECT_EQ(EditBoxControlClass.SetEditText(box_, text), EFI_SUCCESS);
    EXPECT_EQ(box_->Methods->Initialize(box_, &record), EFI_SUCCESS);
    return *box_;
  }
  void Type(std::u16string_view keys) {
    for (CHAR16 c : keys) IgnoreStatus(box_->Methods->HandleAction(box_, &Key(0, c)));
  }
  void Press(UINT16 scan) { IgnoreStatus(box_->Methods->HandleAction(box_, &Key(scan, 0))); }

  EditBoxControl* box_ = nullptr;
  IfrString opcode_{};
};

TEST_F(EditBoxTest, TypingStopsAtTheMaximumAndBackspaceTakesTheLastCharacter) {
  EditBoxControl& box = Make(8, u"");
  Type(u"abcdefghi");
  EXPECT_EQ(std::u16string(box.Text), u"abcdefgh");
  Type(u"\b\b");
  EXPECT_EQ(std::u16string(box.Text), u"abcdef");
}

TEST_F(EditBoxTest, EscapeBringsBackTheTextFromBeforeTheFirstChange) {
  EditBoxControl& box = Make(8, u"old");
  Type(u"\bnew");
  EXPECT_EQ(std::u16string(box.Text), u"olnew");
  Press(SCAN_ESC);
  EXPECT_EQ(std::u16string(box.Text), u"old");
  EXPECT_EQ(box.State, 0);
}

TEST_F(EditBoxTest, AnInitialTextLongerThanTheMaximumIsCut) {
  EditBoxControl& box = Make(4, u"123456789");
  EXPECT_EQ(std::u16string(box.Text), u"1234");
  Type(u"5");
  EXPECT_EQ(std::u16string(box.Text), u"1234");
}

TEST_F(EditBoxTest, AMaskedFieldShowsStarsAndRefusesWhatIsNotPrintable) {
  EditBoxControl& box = Make(8, u"");
  ASSERT_EQ(EditBoxControlClass.SetMaskMode(&box, kMaskWithStars), EFI_SUCCESS);
  Type(u"pw\u00E9");
  EXPECT_EQ(std::u16string(box.Text), u"pw");
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  EXPECT_EQ(RowText(box.Top + 1, box.Left + 1, 3), u"** ");
}

}  // namespace
