// The network stack switch of the internet update: a stack that is on lets
// the update go on without a question; switching it on changes only the
// stated bytes, keeps each variable's size and attributes, and resets only
// when every write succeeded; a variable that was not read is never written.
#include "update/network_switch.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/message_box.h"
#include "tests/firmware/firmware_test.h"
#include "update/flash_tool.h"

namespace {

constexpr UINT32 kSetupAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
constexpr UINT32 kStackAttributes = kSetupAttributes | EFI_VARIABLE_RUNTIME_ACCESS;

class NetworkSwitchTest : public FirmwareTest {
 protected:
  void SetUp() override {
    asked = 0;
    answer = kMessageBoxConfirmed;
    FlashToolAsk = {Ask, ShowMessageBoxTitleId, ShowMessageBoxTexts};
  }
  void TearDown() override {
    FlashToolAsk = {ShowMessageBoxIds, ShowMessageBoxTitleId, ShowMessageBoxTexts};
    FirmwareTest::TearDown();
  }
  static EFI_STATUS Ask(EFI_STRING_ID title, EFI_STRING_ID text, UINT8, UINT8* result) {
    EXPECT_EQ(title, 636);
    EXPECT_EQ(text, 637);
    ++asked;
    *result = answer;
    return EFI_SUCCESS;
  }
  void PutStack(UINT8 on) {
    fake.Variables().Put(u"NetworkStackVar", kNetworkStackVarGuid, {on, 7, 7, 7, 7, 7, 7, 7}, kStackAttributes);
  }
  std::vector<UINT8> SetupBytes(UINTN size, UINT8 stackByte, UINT8 gate) {
    std::vector<UINT8> setup(size, 0x5A);
    setup[438] = stackByte;
    setup[432] = gate;
    return setup;
  }

  static inline int asked = 0;
  static inline UINT8 answer = kMessageBoxConfirmed;
};

TEST_F(NetworkSwitchTest, AStackThatIsOnGoesOnWithoutAQuestion) {
  PutStack(1);
  fake.Variables().Put(u"Setup", kSetupVarGuid, SetupBytes(449, 6, 1), kSetupAttributes);
  EXPECT_EQ(CheckNetworkUpdateEnabled(), 1U);
  fake.Variables().Put(u"Setup", kSetupVarGuid, SetupBytes(449, 0, 0), kSetupAttributes);
  EXPECT_EQ(CheckNetworkUpdateEnabled(), 1U);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(fake.Variables().Writes(), 0U);
}

TEST_F(NetworkSwitchTest, SwitchingOnChangesOnlyTheStatedBytesAndResets) {
  PutStack(0);
  // A "Setup" longer than the update expects keeps its length.
  const auto before = SetupBytes(600, 0, 1);
  fake.Variables().Put(u"Setup", kSetupVarGuid, before, kSetupAttributes);
  EXPECT_EQ(CheckNetworkUpdateEnabled(), 0U);
  EXPECT_EQ(asked, 1);
  auto expected = before;
  expected[438] = 6;
  EXPECT_EQ(fake.Variables().Data(u"Setup", kSetupVarGuid), expected);
  EXPECT_EQ(fake.Variables().Find(u"Setup", kSetupVarGuid)->attributes, kSetupAttributes);
  EXPECT_EQ(fake.Variables().Data(u"NetworkStackVar", kNetworkStackVarGuid),
            (std::vector<UINT8>{1, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(fake.Variables().Data(u"EnterVimoUpdate", kEnterUpdateVarGuid), (std::vector<UINT8>{1}));
  const auto resets = fake.Runtime().TakeResets();
  ASSERT_EQ(resets.size(), 1U);
  EXPECT_EQ(resets[0].type, EfiResetCold);
}

TEST_F(NetworkSwitchTest, AnAbsentSetupIsNeverWrittenAndNoIsNoChange) {
  PutStack(0);
  answer = kMessageBoxRefused;
  EXPECT_EQ(CheckNetworkUpdateEnabled(), 0U);
  EXPECT_EQ(fake.Variables().Writes(), 0U);
  answer = kMessageBoxConfirmed;
  EXPECT_EQ(CheckNetworkUpdateEnabled(), 0U);
  EXPECT_EQ(fake.Variables().Find(u"Setup", kSetupVarGuid), nullptr);
  EXPECT_EQ(fake.Runtime().TakeResets().size(), 1U);
}

TEST_F(NetworkSwitchTest, AFailedWriteLeavesTheMachineRunning) {
  PutStack(0);
  fake.Variables().Put(u"Setup", kSetupVarGuid, SetupBytes(449, 0, 1), kSetupAttributes);
  fake.FailVariableWrite(2);  // the "Setup" write
  EXPECT_EQ(CheckNetworkUpdateEnabled(), 0U);
  EXPECT_TRUE(fake.Runtime().Resets().empty());
  EXPECT_EQ(fake.Variables().Find(u"EnterVimoUpdate", kEnterUpdateVarGuid), nullptr);
}

}  // namespace
