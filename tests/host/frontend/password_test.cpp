// The password dialog's checks over the variable cache: a new password is
// stored, a wrong current one refused, an empty new one clears, and what
// was typed is wiped on every way out.
#include <gtest/gtest.h>

#include <deque>
#include <string_view>
#include <vector>

#include "board/forms/ifr_builder.h"
#include "engine/forms_sources.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/page_display.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;

// The fixture builds the opcode of one password question and points a control record at it, so the
// dialog runs against a real question over the Setup store of the variable cache. Tests open the
// dialog, send keys to a box, call CheckPasswordEntries for the verdict and read the stored bytes
// back from the cache. Forms is shared state: the constructor swaps in its own byte source and the
// destructor puts the old one back. ClearPasswordEntries runs between two rounds of one test, so
// each round starts with empty boxes.
class PasswordDialogTest : public VariablesTest {
 protected:
  PasswordDialogTest() {
    current_ = this;
    saved_forms_ = Forms;
    Forms.packageBytesFrom = BytesFrom;
    // Two to three characters at offset 2 take bytes 2 to 7 of the store, as each character is two
    // bytes wide.
    ifr_.Password({.questionId = 7, .varOffset = 2}, 2, 3).End();
    bytes_ = ifr_.Bytes();
    control_.VariableIndex = kSetup;
    control_.Type = static_cast<UINT16>(ControlType::Password);
    control_.Flags = kControlParsed;
    control_.Opcode = AddressOf(bytes_.data());
    question_.origin = ItemOrigin::kEngine;
    question_.kind = ItemKind::kRowValue;
    question_.data = &control_;
  }
  ~PasswordDialogTest() override {
    Forms = saved_forms_;
    current_ = nullptr;
  }
  void SetUp() override {
    // The two 9s lie before the password's field; the six zeros after them mean that no password
    // is set.
    fake.Variables().Put(u"Setup", kSetupGuid, {9, 9, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }
  void TearDown() override {
    ReleasePasswordDialog();
    Pages = {};
    VariablesTest::TearDown();
  }
  // Index 0 is the current password, 1 the new one and 2 its repetition; a row that is not among
  // the first 16 nodes gives null.
  ItemDescriptor* Box(UINTN index) {
    constexpr uint32_t kRows[] = {0x1F, 0x22, 0x25};
    for (ItemNode* n = PasswordDialog.nodes; n != nullptr && n < PasswordDialog.nodes + 16; ++n) {
      if (n->row_id == kRows[index]) return n->descriptor;
    }
    return nullptr;
  }
  void Type(UINTN box, std::u16string_view text) {
    for (const char16_t c : text) EnterPasswordKey(Box(box), c, 14);
  }
  Bytes Stored() const {
    const Bytes all = Cached(kSetup);
    return Bytes(all.begin() + 2, all.begin() + 8);
  }

  ItemDescriptor question_{};

 private:
  // The span runs from the opcode to the end of the built bytes, and a pointer outside them gives
  // an empty span. The callback is static, so it reaches the fixture through current_.
  static ByteSpan BytesFrom(const UINT8* opcode) {
    const Bytes& b = current_->bytes_;
    if (opcode >= b.data() && opcode < b.data() + b.size()) return ByteSpan(opcode, b.data() + b.size() - opcode);
    return {};
  }
  static inline PasswordDialogTest* current_ = nullptr;
  IfrBuilder ifr_;
  Bytes bytes_;
  ControlRecord control_{};
  FormsSources saved_forms_{};
};

TEST_F(PasswordDialogTest, ANewPasswordIsStoredAndTheCurrentOneIsThenAskedFor) {
  OpenPasswordDialog(&question_);
  EXPECT_EQ(PasswordDialog.current_required, 0);
  Type(1, u"ab");
  Type(2, u"ab");
  EXPECT_EQ(CheckPasswordEntries(), PasswordCheck::kStored);
  // Characters are stored low byte first, and the unused third one stays zero.
  EXPECT_EQ(Stored(), (Bytes{'a', 0, 'b', 0, 0, 0}));
  ClearPasswordEntries();

  OpenPasswordDialog(&question_);
  EXPECT_EQ(PasswordDialog.current_required, 1);
  Type(1, u"cd");
  Type(2, u"cd");
  EXPECT_EQ(CheckPasswordEntries(), PasswordCheck::kInvalid);  // no current password typed
  ClearPasswordEntries();
  OpenPasswordDialog(&question_);
  Type(0, u"zz");
  EXPECT_EQ(CheckPasswordEntries(), PasswordCheck::kWrongCurrent);
  ClearPasswordEntries();
  OpenPasswordDialog(&question_);
  Type(0, u"ab");
  // The right current password with both new boxes empty asks for a clear; the bytes are checked
  // for zero after the separate confirming call.
  EXPECT_EQ(CheckPasswordEntries(), PasswordCheck::kClearRequested);
  ClearConfirmedPassword();
  EXPECT_EQ(Stored(), (Bytes{0, 0, 0, 0, 0, 0}));
}

TEST_F(PasswordDialogTest, LengthsOutsideTheRangeAreInvalidAndExtraKeysAreIgnored) {
  OpenPasswordDialog(&question_);
  Type(1, u"a");
  Type(2, u"a");
  EXPECT_EQ(CheckPasswordEntries(), PasswordCheck::kInvalid);
  ClearPasswordEntries();
  OpenPasswordDialog(&question_);
  Type(1, u"abcd");                 // the fourth is past the maximum size
  EnterPasswordKey(Box(2), 0, 12);  // backspace in an empty box
  Type(2, u"abc");
  EXPECT_EQ(CheckPasswordEntries(), PasswordCheck::kStored);
  // Three characters fill all six bytes, which leaves no room for an end mark.
  EXPECT_EQ(Stored(), (Bytes{'a', 0, 'b', 0, 'c', 0}));
}

TEST_F(PasswordDialogTest, CancelWipesWhatWasTyped) {
  OpenPasswordDialog(&question_);
  Type(1, u"ab");
  CHAR16* typed = PasswordDialog.typed[1];
  ASSERT_NE(typed, nullptr);
  OnPasswordCancel(nullptr);
  EXPECT_EQ(PasswordDialog.typed[1], nullptr);
  EXPECT_EQ(Stored(), (Bytes{0, 0, 0, 0, 0, 0}));
}

}  // namespace
