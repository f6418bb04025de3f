// The popup frame: placement, titles and legends, and the screen it covers.
#include <string>

#include "engine/memory.h"
#include "tests/host/textui/text_screen_fixture.h"
#include "textui/controls.h"
#include "textui/screen.h"
#include "textui/text_draw.h"

namespace {

constexpr UINT8 kOpcode[] = {0x02, 0x87};

class PopupBoxTest : public TextScreenTest {
 protected:
  void TearDown() override {
    IgnoreStatus(PopupBoxControlClass.Object.Destroy(box_, true));
    TextScreenTest::TearDown();
  }
  PopupBoxControl& MakeBox(UINT16 width, UINT16 height, const char16_t* title) {
    BaseObject* object = nullptr;
    EXPECT_EQ(PopupBoxControlClass.Object.Create(&object), EFI_SUCCESS);
    box_ = static_cast<PopupBoxControl*>(object);
    ControlRecord record{};
    record.Opcode = reinterpret_cast<UINT64>(kOpcode);
    record.Flags = kControlRecordInUse;
    EXPECT_EQ(box_->Methods->Initialize(box_, &record), EFI_SUCCESS);
    EXPECT_EQ(MethodsOf(*box_).SetDimensions(box_, width, height), EFI_SUCCESS);
    EXPECT_EQ(MethodsOf(*box_).SetAttributes(box_, 0x0F, 0x10), EFI_SUCCESS);
    if (title != nullptr) box_->Title = DuplicateString(title);
    return *box_;
  }

  PopupBoxControl* box_ = nullptr;
};

TEST_F(PopupBoxTest, ALongTitleIsCutToTheBoxAndCentredOnTheScreen) {
  PopupBoxControl& box = MakeBox(20, 5, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  EXPECT_EQ(box.Top, (kWideScreenRows - 5) / 2);
  EXPECT_EQ(box.Left, (kWideScreenColumns - 20) / 2);
  // " ABCDEFGHIJKLM... " takes 18 cells, centred over 100.
  const CHAR16* row = &Screen.Current->Characters[box.Top * ScreenColumns];
  EXPECT_EQ(std::u16string(row + 41, 18), u" ABCDEFGHIJKLM... ");
  EXPECT_EQ(Screen.Current->Attributes[box.Top * ScreenColumns + 45], 0x1F);
}

TEST_F(PopupBoxTest, ABoxWiderThanTheScreenKeepsAMargin) {
  PopupBoxControl& box = MakeBox(140, 40, u"T");
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  EXPECT_EQ(box.Width, kWideScreenColumns - 10);
  EXPECT_EQ(box.Left, 5);
  EXPECT_EQ(box.Height, kWideScreenRows);
  EXPECT_EQ(box.Top, 0);
}

TEST_F(PopupBoxTest, DestroyPutsBackWhatTheBoxCovered) {
  DrawStringAt(40, 15, u"under the box", 0x07);
  PopupBoxControl& box = MakeBox(30, 6, u"Title");
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  EXPECT_EQ(BufferRow(15).find(u"under"), std::u16string::npos);
  ASSERT_EQ(box.Methods->Destroy(&box, true), EFI_SUCCESS);
  box_ = nullptr;
  EXPECT_EQ(BufferRow(15), std::u16string(40, u' ') + u"under the box");
}

TEST_F(PopupBoxTest, TheLegendLayoutFramesTitleAndLegendLines) {
  PopupBoxControl& box = MakeBox(20, 4, u"Pick");
  box.LegendLayout = 1;
  box.Legend = DuplicateString(u"Up\r\nDown\nA legend line far too long\rEsc");
  ASSERT_EQ(box.Methods->Draw(&box), EFI_SUCCESS);
  const UINT32 top = box.Top;
  EXPECT_EQ(BufferRow(top - 2).substr(box.Left, 20), u"┌" + std::u16string(18, u'─') + u"┐");
  EXPECT_NE(BufferRow(top - 1).find(u" Pick "), std::u16string::npos);
  const std::u16string lines[] = {u"Up", u"Down", u"A legend line f...", u"Esc"};
  for (UINT32 i = 0; i < 4; ++i) EXPECT_EQ(BufferRow(top + 4 + i).substr(box.Left + 1, lines[i].size()), lines[i]);
  EXPECT_EQ(BufferRow(top + 8).substr(box.Left, 20), u"└" + std::u16string(18, u'─') + u"┘");
}

TEST_F(PopupBoxTest, InitializeRefusesARecordNotInUse) {
  BaseObject* object = nullptr;
  ASSERT_EQ(PopupBoxControlClass.Object.Create(&object), EFI_SUCCESS);
  box_ = static_cast<PopupBoxControl*>(object);
  ControlRecord record{};
  record.Opcode = reinterpret_cast<UINT64>(kOpcode);
  EXPECT_EQ(box_->Methods->Initialize(box_, &record), EFI_UNSUPPORTED);
  EXPECT_EQ(box_->Initialized, 0);
  EXPECT_EQ(box_->SavedScreen, nullptr);
}

}  // namespace
