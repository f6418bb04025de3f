#include "textui/controls.h"

#include <gtest/gtest.h>

#include "tests/host/textui/text_screen_fixture.h"
#include "textui/action_object.h"

namespace {

// The board's key-code input over the fake keyboard.
FakeFirmware* keyboard = nullptr;
EFI_STATUS EFIAPI ReadKeyCode(KEY_CODE_PROTOCOL*, KeyEventRecord* record) {
  *record = {};
  return keyboard->TextInput().ReadKey(&record->KeyData);
}

class ControlsTest : public TextScreenTest {
 protected:
  ControlsTest() {
    keyboard = &fake;
    keys_ = {nullptr, ReadKeyCode, fake.TextInput().Extended()->WaitForKeyEx};
    EFI_HANDLE input = fake.TextInput().Handle();
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&input, &KEY_CODE_PROTOCOL_GUID, &keys_));
  }
  void TearDown() override {
    IgnoreStatus(ActionObjectClass.Destroy(action_, true));
    TextScreenTest::TearDown();
  }
  ActionObject* MakeAction() {
    EXPECT_EQ(ActionObjectClass.Create(&action_), EFI_SUCCESS);
    return action_;
  }

  ActionObject* action_ = nullptr;

 private:
  KEY_CODE_PROTOCOL keys_{};
};

TEST_F(ControlsTest, CreateAllocatesOnlyWhenGivenNoObjectAndDestroyFreesIt) {
  BaseObject* control = nullptr;
  ASSERT_EQ(BaseControlClass.Object.Create(&control), EFI_SUCCESS);
  EXPECT_EQ(control->Methods, &BaseControlClass.Object);
  const UINTN blocks = fake.Pool().LiveBlocks();

  // An object already there is only given the class's table.
  BaseControl existing{};
  BaseObject* given = &existing;
  ASSERT_EQ(BaseControlClass.Object.Create(&given), EFI_SUCCESS);
  EXPECT_EQ(given, &existing);
  EXPECT_EQ(existing.Methods, &BaseControlClass.Object);
  EXPECT_EQ(fake.Pool().LiveBlocks(), blocks);

  EXPECT_EQ(control->Methods->Destroy(control, true), EFI_SUCCESS);
  EXPECT_EQ(BaseObjectClass.Destroy(nullptr, true), EFI_SUCCESS);
}

TEST_F(ControlsTest, CreateReportsExhaustedPool) {
  BaseObject* control = nullptr;
  fake.FailAllocation(1);
  EXPECT_EQ(BaseControlClass.Object.Create(&control), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(control, nullptr);
  fake.FailAllocation(1);
  EXPECT_EQ(ActionObjectClass.Create(&action_), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(action_, nullptr);
}

TEST_F(ControlsTest, SettersKeepTheValueThatAZeroArgumentWouldReplace) {
  BaseControl control{};
  BaseObject* object = &control;
  ASSERT_EQ(BaseControlClass.Object.Create(&object), EFI_SUCCESS);
  const ControlMethods& methods = MethodsOf(control);
  ASSERT_EQ(methods.SetAttributes(&control, 0x0F, 0x40), EFI_SUCCESS);
  ASSERT_EQ(methods.SetPosition(&control, 7, 9), EFI_SUCCESS);
  ASSERT_EQ(methods.SetDimensions(&control, 30, 5), EFI_SUCCESS);

  ASSERT_EQ(methods.SetAttributes(&control, 0, 0x10), EFI_SUCCESS);
  ASSERT_EQ(methods.SetPosition(&control, 0, 3), EFI_SUCCESS);
  ASSERT_EQ(methods.SetDimensions(&control, 12, 0), EFI_SUCCESS);
  EXPECT_EQ(CellAttribute(control), 0x1F);
  EXPECT_EQ(control.Left, 7);
  EXPECT_EQ(control.Top, 3);
  EXPECT_EQ(control.Width, 12);
  EXPECT_EQ(control.Height, 5);
  EXPECT_EQ(methods.SetFocus(&control, true), EFI_UNSUPPORTED);
  EXPECT_EQ(methods.Object.HandleAction(&control, nullptr), EFI_UNSUPPORTED);
}

TEST_F(ControlsTest, InitializeTakesOnlyARecordInUseThatPointsAtAnOpcode) {
  static constexpr UINT8 kOpcode[] = {0x02, 0x87};
  const UINT64 opcode = reinterpret_cast<UINT64>(kOpcode);
  struct Case {
    UINT64 opcode;
    UINT32 flags;
    EFI_STATUS expected;
  };
  for (const Case& c : {Case{opcode, kControlRecordInUse, EFI_SUCCESS}, Case{0, kControlRecordInUse, EFI_UNSUPPORTED},
                        Case{opcode, 0, EFI_UNSUPPORTED}}) {
    BaseControl control{};
    ControlRecord record{};
    record.Flags = c.flags;
    record.Opcode = c.opcode;
    record.PromptStringId = 0x1234;
    EXPECT_EQ(BaseControlInitialize(&control, &record), c.expected);
    EXPECT_EQ(control.Record.PromptStringId, c.expected == EFI_SUCCESS ? 0x1234 : 0);
  }
  BaseControl control{};
  EXPECT_EQ(BaseControlInitialize(&control, nullptr), EFI_UNSUPPORTED);
}

TEST_F(ControlsTest, SetCallbackReachesTheBaseObjectThroughTheControl) {
  BaseControl control{};
  BaseObject* object = &control;
  ASSERT_EQ(BaseControlClass.Object.Create(&object), EFI_SUCCESS);
  BaseObject owner{};
  int data = 0;
  const ControlCallback callback = [](BaseObject*, BaseObject*, void*) {};
  ASSERT_EQ(control.Methods->SetCallback(&control, &owner, callback, &data), EFI_SUCCESS);
  EXPECT_EQ(control.Callback, callback);
  EXPECT_EQ(control.CallbackContext, &owner);
  EXPECT_EQ(control.CallbackData, &data);
}

TEST_F(ControlsTest, KeyReaderGivesUpAfterFiftyMilliseconds) {
  const UINT64 start = fake.Events().Now();
  KeyEventRecord key{};
  EXPECT_EQ(ReadKeyStrokeWithTimeout(&key), EFI_NOT_READY);
  EXPECT_EQ(fake.Events().Now() - start, kKeyWaitUnits);
}

TEST_F(ControlsTest, KeyReaderReturnsTheFirstKeyAndDropsTheKeysTypedAhead) {
  fake.TextInput().PushKey(0, u'a');
  fake.TextInput().PushKey(0, u'b');
  fake.TextInput().PushKey(SCAN_UP, 0);
  KeyEventRecord key{};
  ASSERT_EQ(ReadKeyStrokeWithTimeout(&key), EFI_SUCCESS);
  EXPECT_EQ(key.KeyData.Key.UnicodeChar, u'a');
  EXPECT_EQ(fake.TextInput().Pending(), 0u);
}

TEST_F(ControlsTest, KeyReaderTakesAModifierReportForNoKey) {
  EFI_KEY_DATA modifier{};
  modifier.KeyState.KeyToggleState = EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED;
  fake.TextInput().PushKeyData(modifier);
  KeyEventRecord key{};
  EXPECT_EQ(ReadKeyStrokeWithTimeout(&key), EFI_NOT_READY);
}

// A popup opened from a timer's notify cannot wait for events; it polls.
TEST_F(ControlsTest, KeyReaderPollsAboveApplicationLevel) {
  const EFI_TPL previous = fake.BootServices()->RaiseTPL(TPL_CALLBACK);
  KeyEventRecord key{};
  const UINT64 start = fake.Events().Now();
  EXPECT_EQ(ReadKeyStrokeWithTimeout(&key), EFI_NOT_READY);
  EXPECT_GE(fake.Events().Now() - start, kKeyWaitUnits);
  fake.TextInput().PushKey(0, u'x');
  EXPECT_EQ(ReadKeyStrokeWithTimeout(&key), EFI_SUCCESS);
  EXPECT_EQ(key.KeyData.Key.UnicodeChar, u'x');
  fake.BootServices()->RestoreTPL(previous);
}

TEST_F(ControlsTest, ActionObjectCountsTicksAndKeepsAPendingAction) {
  ActionObject* action = MakeAction();
  fake.AdvanceClock(300);
  ASSERT_EQ(action->Methods->GetAction(action), EFI_SUCCESS);
  EXPECT_EQ(action->Kind, ActionKind::Tick);
  EXPECT_EQ(action->Data.Ticks, 3u);
  EXPECT_EQ(action->TickCounter, 0u);

  // Until it is cleared, the action stays what it was.
  fake.TextInput().PushKey(0, u'q');
  ASSERT_EQ(action->Methods->GetAction(action), EFI_SUCCESS);
  EXPECT_EQ(action->Kind, ActionKind::Tick);
  EXPECT_EQ(action->Data.Ticks, 3u);

  ASSERT_EQ(action->Methods->ClearAction(action), EFI_SUCCESS);
  ASSERT_EQ(action->Methods->GetAction(action), EFI_SUCCESS);
  EXPECT_EQ(action->Kind, ActionKind::Key);
  EXPECT_EQ(action->Data.Key.KeyData.Key.UnicodeChar, u'q');
}

// A slow draw lets ticks pile up; the key typed meanwhile goes first.
TEST_F(ControlsTest, AWaitingKeyGoesBeforeTheTicks) {
  ActionObject* action = MakeAction();
  fake.AdvanceClock(200);
  fake.TextInput().PushKey(SCAN_ESC, 0);
  ASSERT_EQ(action->Methods->GetAction(action), EFI_SUCCESS);
  EXPECT_EQ(action->Kind, ActionKind::Key);
  EXPECT_EQ(action->Data.Key.KeyData.Key.ScanCode, SCAN_ESC);
  ASSERT_EQ(action->Methods->ClearAction(action), EFI_SUCCESS);
  ASSERT_EQ(action->Methods->GetAction(action), EFI_SUCCESS);
  EXPECT_EQ(action->Kind, ActionKind::Tick);
  EXPECT_EQ(action->Data.Ticks, 2u);
}

TEST_F(ControlsTest, NoActionIsUnsupportedAndDestroyingTheActiveObjectClearsIt) {
  ActionObject* action = MakeAction();
  ActiveActionObject = action;
  EXPECT_EQ(action->Methods->GetAction(action), EFI_UNSUPPORTED);
  EXPECT_EQ(action->Kind, ActionKind::None);
  // The 50 ms of waiting made no tick.
  EXPECT_EQ(action->TickCounter, 0u);
  ASSERT_EQ(ActionObjectClass.Destroy(action, true), EFI_SUCCESS);
  action_ = nullptr;
  EXPECT_EQ(ActiveActionObject, nullptr);
}

}  // namespace
