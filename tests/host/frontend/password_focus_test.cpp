// The password dialog through the real event loop: what is typed at once
// goes into the first box that shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/forms_sources.h"
#include "engine/ifr_records.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/page_display.h"
#include "gui/widgets/edit_box.h"
#include "tests/host/frontend/dialog_fixture.h"

namespace {

constexpr uint32_t kNewBoxRow = 0x22;
// A password question of two to three characters at offset 2 of store 1.
const std::vector<UINT8> kPasswordOpcode = {0x08, 17, 0, 0, 0, 0, 7, 0, 1, 0, 2, 0, 0, 2, 0, 3, 0};

class PasswordFocusTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    saved_forms_ = Forms;
    Forms.packageBytesFrom = [](const UINT8* opcode) {
      return opcode == kPasswordOpcode.data() ? ByteSpan(kPasswordOpcode) : ByteSpan();
    };
    control_.Type = static_cast<UINT16>(ControlType::Password);
    control_.Flags = kControlParsed;
    control_.Opcode = AddressOf(kPasswordOpcode.data());
    question_.origin = ItemOrigin::kEngine;
    question_.kind = ItemKind::kRowValue;
    question_.data = &control_;
  }
  void TearDown() override {
    ReleasePasswordDialog();
    Forms = saved_forms_;
    DialogsTest::TearDown();
  }

  ItemDescriptor question_{};
  ControlRecord control_{};
  FormsSources saved_forms_{};
};

// Without a stored password the current box is hidden; keys typed before
// any move of the focus must not land in it.
TEST_F(PasswordFocusTest, WithoutAPasswordTheNewBoxTakesTheFirstKeys) {
  OpenPasswordDialog(&question_);
  ASSERT_EQ(PasswordDialog.current_required, 0);
  Key(0, u'a');
  Key(0, u'b');
  Play();
  EXPECT_EQ(PasswordDialog.typed[0], nullptr);
  ASSERT_NE(PasswordDialog.typed[1], nullptr);
  EXPECT_EQ(std::u16string(PasswordDialog.typed[1]), u"ab");
  // One mark a typed character.
  const ItemNode* box = Row(PasswordDialog.root, kNewBoxRow);
  ASSERT_TRUE(box != nullptr && box->widget != nullptr);
  const auto* edit = static_cast<const CEditBox*>(box->widget);
  ASSERT_NE(edit->MaskText(), nullptr);
  EXPECT_EQ(std::u16string(edit->MaskText()), u"**");
}

}  // namespace
