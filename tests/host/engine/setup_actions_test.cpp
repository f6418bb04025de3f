// The whole-configuration actions over the variable cache of
// variables_fixture.h: three UEFI variables ("Setup", two fillers) and the
// HII buffer store, with listeners on the before-save and after-save events.
#include "engine/setup_actions.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/named_events.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
// Positions in the variable table, as SetVariableBytes and At take them.
constexpr UINT32 kFillerC = 2;
constexpr UINT32 kFillerE = 4;

// Edits go to the cache through SetVariableBytes, and Stored reads what the fake firmware holds,
// so a test can tell a pending change from a saved one.
class SetupActionsTest : public VariablesTest {
 protected:
  SetupActionsTest() {
    current_ = this;
    fake.Variables().Put(u"Setup", kSetupGuid, {1, 2, 3, 4, 5, 6, 7, 8});
    fake.Variables().Put(u"FillerC", kSetupGuid, {0xC0, 0xC1, 0xC2, 0xC3});
    fake.Variables().Put(u"FillerE", kSetupGuid, {0xE0, 0xE1, 0xE2, 0xE3});
    ServeStore({0xA0, 0xA1, 0xA2, 0xA3});
    // The reload takes its bytes from the stores, so the three variables and the buffer store have
    // to be filled before it.
    EXPECT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }
  ~SetupActionsTest() override { current_ = nullptr; }
  void TearDown() override {
    // Closed while the fake boot services still exist; the base teardown comes after.
    for (EFI_EVENT event : events_) IgnoreStatus(EngineServices.BootServices->CloseEvent(event));
    VariablesTest::TearDown();
  }

  // Records the stored "Setup" each time the event with `guid` is signalled.
  void Listen(const EFI_GUID& guid, std::vector<Bytes>* seen) {
    EFI_EVENT event = nullptr;
    ASSERT_EQ(EngineServices.BootServices->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, Heard, seen, &event),
              EFI_SUCCESS);
    void* registration = nullptr;
    // The engine's events are heard as protocol installations: the firmware signals the event when
    // an interface with this GUID is installed.
    ASSERT_EQ(EngineServices.BootServices->RegisterProtocolNotify(&guid, event, &registration), EFI_SUCCESS);
    events_.push_back(event);
  }

  // The order Setup, FillerC, FillerE is the one that the rows of old and edited values are
  // compared in.
  std::vector<Bytes> StoredValues() {
    return {Stored(u"Setup", kSetupGuid), Stored(u"FillerC", kSetupGuid), Stored(u"FillerE", kSetupGuid)};
  }

 private:
  // Reads the store and not the cache, so each entry shows what had been written at the moment of
  // the signal. The callback is static, hence the detour through current_.
  static void EFIAPI Heard(EFI_EVENT, void* context) {
    static_cast<std::vector<Bytes>*>(context)->push_back(current_->Stored(u"Setup", kSetupGuid));
  }
  static inline SetupActionsTest* current_ = nullptr;
  std::vector<EFI_EVENT> events_;
};

TEST_F(SetupActionsTest, SaveWritesTheEditedByteBetweenTheEvents) {
  std::vector<Bytes> before, after;
  Listen(kBeforeSaveEventGuid, &before);
  Listen(kAfterSaveEventGuid, &after);
  const UINT8 value = 0x99;
  ASSERT_EQ(SetVariableBytes(kSetup, 5, 1, &value), EFI_SUCCESS);
  // The edit has reached the cache only; byte 5 is still 6 in the store.
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

  ASSERT_EQ(SaveAllSetupVariables(), EFI_SUCCESS);
  // One entry in each list also proves that each event came exactly once: the first saw 6 at
  // offset 5, the second 0x99.
  EXPECT_EQ(before, (std::vector<Bytes>{{1, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(after, (std::vector<Bytes>{{1, 2, 3, 4, 5, 0x99, 7, 8}}));
  EXPECT_EQ(Stored(u"FillerC", kSetupGuid), (Bytes{0xC0, 0xC1, 0xC2, 0xC3}));
  EXPECT_EQ(Cached(kSetup), (Bytes{1, 2, 3, 4, 5, 0x99, 7, 8}));
  // The buffer store got its unchanged bytes back.
  ASSERT_FALSE(routed.empty());
  // A configuration string writes the value as one number with the highest byte first, so the
  // stored bytes A0 A1 A2 A3 appear as A3A2A1A0.
  EXPECT_EQ(routed.back(), Header(u"Store") + u"&OFFSET=0&WIDTH=4&VALUE=A3A2A1A0");
}

// Each variable has one edited byte, and round n refuses the n-th write. The test does not depend
// on the order in which the save visits the variables, only on one of them being refused.
TEST_F(SetupActionsTest, FailingEachWriteInTurnLosesNoValue) {
  const std::vector<Bytes> old = StoredValues();
  const std::vector<Bytes> edited = {{1, 2, 3, 4, 5, 6, 7, 0x88}, {0xC0, 0x77, 0xC2, 0xC3}, {0x66, 0xE1, 0xE2, 0xE3}};
  for (UINTN n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    for (const auto& [name, value] : {std::pair{u"Setup", old[0]}, {u"FillerC", old[1]}, {u"FillerE", old[2]}}) {
      // The round before has stored two of the edited values, so the old ones are put back and
      // then reloaded into the cache.
      fake.Variables().Put(name, kSetupGuid, value);
    }
    ASSERT_EQ(LoadPreviousValuesAction(), EFI_SUCCESS);
    ASSERT_EQ(SetVariableBytes(kSetup, 7, 1, &edited[0][7]), EFI_SUCCESS);
    ASSERT_EQ(SetVariableBytes(kFillerC, 1, 1, &edited[1][1]), EFI_SUCCESS);
    ASSERT_EQ(SetVariableBytes(kFillerE, 0, 1, &edited[2][0]), EFI_SUCCESS);
    // Armed after the reload, whose hook may itself write a variable, so that the refusal falls on
    // a write of the save.
    fake.FailVariableWrite(n);
    const EFI_STATUS status = SaveAllSetupVariables();
    const std::vector<Bytes> now = StoredValues();
    UINTN kept = 0;
    for (UINTN i = 0; i < now.size(); ++i) {
      EXPECT_TRUE(now[i] == old[i] || now[i] == edited[i]) << i;
      // The comparison adds 1 for a variable that still has its old value; as each was edited,
      // that means its write did not happen.
      kept += now[i] == old[i];
    }
    // Exactly the refused variable keeps its old value, and the save says so.
    EXPECT_EQ(kept, 1u);
    EXPECT_TRUE(EFI_ERROR(status));
  }
}

// Nothing was edited, so the store already holds what the refused write would have put there and
// the save has lost nothing.
TEST_F(SetupActionsTest, RefusedWriteOfAnUnchangedValueDoesNotFailTheSave) {
  fake.FailVariableWrite(1);
  EXPECT_EQ(SaveAllSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(SetupActionsTest, PreviousValuesLeaveTheStoresByteIdentical) {
  const std::vector<Bytes> old = StoredValues();
  // The baseline is taken after the fixture's own writes; the edits below touch the cache and must
  // not move it.
  const UINTN writes = fake.Variables().Writes();
  const UINT8 value = 0x42;
  ASSERT_EQ(SetVariableBytes(kSetup, 0, 1, &value), EFI_SUCCESS);
  ASSERT_EQ(SetVariableBytes(kFillerE, 3, 1, &value), EFI_SUCCESS);
  Changes.ResetNeededFlag = 1;
  ASSERT_EQ(LoadPreviousValuesAction(), EFI_SUCCESS);
  EXPECT_EQ(StoredValues(), old);
  // The secure-boot pages' summary is refreshed by the action's hook; no
  // other variable is written.
  const EFI_GUID summaryGuid = {0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};
  // Looked up after the action, so the expected total allows one extra write if the summary was
  // stored and none if it was not.
  const UINTN summaryWrites = fake.Variables().Find(u"SecureVarPresent", summaryGuid) != nullptr ? 1 : 0;
  EXPECT_EQ(fake.Variables().Writes(), writes + summaryWrites);
  EXPECT_EQ(Cached(kSetup), old[0]);
  EXPECT_EQ(Cached(kFillerE), old[2]);
  EXPECT_EQ(Changes.ResetNeededFlag, 0);

  // After a save-and-reset the pending reset survives.
  SetupActions.SavedThisSessionFlag = 1;
  Changes.ResetNeededFlag = 1;
  ASSERT_EQ(LoadPreviousValuesAction(), EFI_SUCCESS);
  EXPECT_EQ(Changes.ResetNeededFlag, 1);
  // SetupActions is a global, so the flag set above would otherwise carry over into the next test.
  SetupActions = {};
}

TEST_F(SetupActionsTest, PendingResetIsRecordedInTheResetRequestVariable) {
  // The store id is what marks a variable as the one for reset requests; FillerC takes that part
  // here.
  At(kFillerC).VarStoreId = kFixedVarStoreId;
  Changes.ResetNeededFlag = 1;
  ASSERT_EQ(SaveAllSetupVariables(), EFI_SUCCESS);
  // The request replaces the first two bytes, C0 C1, with 1 and 0, and leaves the rest of the
  // variable as it was.
  EXPECT_EQ(Stored(u"FillerC", kSetupGuid), (Bytes{1, 0, 0xC2, 0xC3}));
  // Without such a variable nothing else is touched.
  At(kFillerC).VarStoreId = 0;
  ASSERT_EQ(SaveAllSetupVariables(), EFI_SUCCESS);
  EXPECT_EQ(Stored(u"Setup", kSetupGuid), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
