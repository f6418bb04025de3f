// The confirmation box's actions over the variable cache: what a save, a
// refused save and a discard leave behind, and the keys that open the box.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/advanced_frame.h"
#include "frontend/confirm_box.h"
#include "frontend/function_keys.h"
#include "frontend/page_display.h"
#include "gui/application.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;

class ExitActionsTest : public VariablesTest {
 protected:
  void SetUp() override {
    fake.Variables().Put(u"Setup", kSetupGuid, {1, 2, 3, 4});
    ASSERT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
    BuildConfirmBoxPage();
    ASSERT_NE(ConfirmBox.root, nullptr);
    Pages.return_page = &frame_;
  }
  void TearDown() override {
    ReleaseConfirmBoxPage();
    Pages = {};
    Session = {};
    AdvancedFrameRoot = nullptr;
    ReleaseApplication();
    VariablesTest::TearDown();
  }
  ItemNode& BoxChild(uint32_t row) {
    for (ItemNode* child = ConfirmBox.root->first_child; child != nullptr; child = child->next) {
      if (child->row_id == row) return *child;
    }
    return *ConfirmBox.root;
  }
  // Opens the box for the action and presses one of its buttons.
  void Confirm(ConfirmAction action) {
    ShowConfirmBox({0x28, 0x2A}, action);
    RunConfirmedAction(BoxChild(kOkRow).descriptor);
  }
  void Edit(UINT8 value) { ASSERT_EQ(SetVariableBytes(kSetup, 1, 1, &value), EFI_SUCCESS); }
  Bytes StoredSetup() const { return Stored(u"Setup", kSetupGuid); }

  static constexpr uint32_t kTitleRow = 65, kOkRow = 67;
  ItemNode frame_{};
};

TEST_F(ExitActionsTest, SaveAndExitStoresTheEditsAndEndsTheSession) {
  Edit(9);
  Confirm(ConfirmAction::kSaveAndExit);
  EXPECT_EQ(GetApplication().stop, 1);
  EXPECT_EQ(StoredSetup(), (Bytes{1, 9, 3, 4}));
  EXPECT_EQ(Session.reset_required, 0);
}

TEST_F(ExitActionsTest, AFailedStoreIsToldAndTheEditsAndTheSessionStay) {
  Edit(9);
  fake.Variables().FailVariableWrite(1);
  Session.reset_required = 0;
  Confirm(ConfirmAction::kSaveAndReset);
  EXPECT_EQ(GetApplication().stop, 0);
  EXPECT_EQ(Session.reset_required, 0);
  EXPECT_EQ(Pages.current, ConfirmBox.root);
  EXPECT_EQ(BoxChild(kTitleRow).descriptor->Static()->string_id, ConfirmBoxes::kSaveFailed.title);
  EXPECT_EQ(Cached(kSetup)[1], 9);
  EXPECT_EQ(StoredSetup(), (Bytes{1, 2, 3, 4}));
  // Its OK only returns to the page.
  RunConfirmedAction(BoxChild(kOkRow).descriptor);
  EXPECT_EQ(Pages.current, &frame_);
  EXPECT_EQ(GetApplication().stop, 0);
}

TEST_F(ExitActionsTest, ADiscardKeepsAPendingResetOnlyAfterASave) {
  Session.reset_required = 1;
  Edit(7);
  Confirm(ConfirmAction::kExitWithoutSaving);
  EXPECT_EQ(Session.reset_required, 0);
  EXPECT_EQ(Cached(kSetup)[1], 2);  // the stored value again

  GetApplication().stop = 0;
  Session.reset_required = 1;
  Edit(7);
  Confirm(ConfirmAction::kSaveChanges);
  EXPECT_EQ(Session.changes_saved, 1);
  EXPECT_EQ(GetApplication().stop, 0);
  Confirm(ConfirmAction::kExitWithoutSaving);
  EXPECT_EQ(Session.reset_required, 1);
  EXPECT_EQ(Session.changes_saved, 0);
  EXPECT_EQ(StoredSetup(), (Bytes{1, 7, 3, 4}));
}

KeyEventRecord Key(UINT16 scan) {
  KeyEventRecord key{};
  key.KeyData.Key.ScanCode = scan;
  return key;
}

TEST_F(ExitActionsTest, EscOnTheFrameAsksBeforeLeavingAndF2ElsewhereDoesNothing) {
  constexpr UINT16 kEsc = 0x17, kF2 = 0x0C;
  ItemNode other{};
  Pages.current = &other;
  // F2 is in the table, and its handler leaves any page but the frame.
  EXPECT_TRUE(DispatchFunctionKey(Key(kF2)));
  EXPECT_EQ(Pages.current, &other);
  EXPECT_FALSE(DispatchFunctionKey(Key(0x01)));  // up: no function key

  AdvancedFrameRoot = &frame_;
  Pages.current = &frame_;
  DispatchFunctionKey(Key(kEsc));
  EXPECT_EQ(Pages.current, ConfirmBox.root);
  EXPECT_EQ(BoxChild(kTitleRow).descriptor->Static()->string_id, ConfirmBoxes::kExitWithoutSaving.title);
  EXPECT_EQ(BoxChild(kOkRow).descriptor->Static()->action, static_cast<uint32_t>(ConfirmAction::kLeaveWithoutSaving));
  // Leaving the setup pages without saving stays in the session.
  Edit(5);
  RunConfirmedAction(BoxChild(kOkRow).descriptor);
  EXPECT_EQ(GetApplication().stop, 0);
  EXPECT_EQ(Cached(kSetup)[1], 2);
  EXPECT_EQ(Pages.current, &frame_);
}

}  // namespace
