#include "engine/hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Trace;

void A() { Trace += "a"; }
void B() { Trace += "b"; }
void Fallback() { Trace += "D"; }
void ArgsA(UINT64 first, UINT64 second) { Trace += "a" + std::to_string(first) + std::to_string(second); }
void ArgsFallback(UINT64, UINT64) { Trace += "D"; }
UINT64 QueryFive(void* argument) { return argument == nullptr ? 0 : 5; }
UINT64 QuerySeven(void*) { return 7; }
UINT64 QueryFallback(void*) { return 99; }
UINT8 CheckZero() { return 0; }
UINT8 CheckHigh() { return 0x40; }
UINT8 CheckFallback() { return 0x03; }
UINT32 KeyRewrites(KeyEventRecord* key) {
  key->KeyData.Key.UnicodeChar = u'!';
  return 1;
}
UINT32 KeySeesOriginal(KeyEventRecord* key) { return key->KeyData.Key.UnicodeChar == u'q' ? 2 : 0; }
UINT32 KeyFallback(KeyEventRecord*) { return 77; }

constexpr HookAction kAB[] = {A, B};
constexpr HookAction kEmptyFirst[] = {EmptyHookFunction, B};
constexpr HookArgsAction kArgs[] = {ArgsA};
constexpr HookQuery kQueries[] = {QueryFive, QuerySeven};
constexpr HookCheck kChecks[] = {CheckZero, CheckHigh, CheckZero};
constexpr HookKeyMap kKeys[] = {KeyRewrites, KeySeesOriginal};

// A small table of the same form as the firmware's: rows for some hooks,
// none for others, and one present row that registers nothing.
constexpr HookRow kTable[] = {
    {.id = HookId::PostScreenLogo, .functions = kAB},
    {.id = HookId::SetupEntry, .functions = kEmptyFirst},
    {.id = HookId::PollPostKeys, .functions = kArgs},
    {.id = HookId::SpareQuery10, .functions = kQueries},
    {.id = HookId::SpareQuery11, .functions = std::span<const HookQuery>()},
    {.id = HookId::PostPasswordCheck, .functions = kChecks},
    {.id = HookId::MapKeyToAction, .functions = kKeys},
    {.id = HookId::Spare27, .functions = std::span<const HookAction>()},
};
static_assert(HookTableIsWellFormed(kTable));

constexpr HookRow kWrongKind[] = {{.id = HookId::MapKeyToAction, .functions = kAB}};
static_assert(!HookTableIsWellFormed(kWrongKind));
constexpr HookRow kTwice[] = {{.id = HookId::BeforeBoot, .functions = kAB},
                              {.id = HookId::BeforeBoot, .functions = kAB}};
static_assert(!HookTableIsWellFormed(kTwice));

struct ActionCase {
  HookId id;
  const char* expected;
};

class HookDispatchTest : public ::testing::TestWithParam<ActionCase> {
 protected:
  void SetUp() override { Trace.clear(); }
};

TEST_P(HookDispatchTest, RunsTheRowOrElseTheDefaultOnce) {
  CallHook(kTable, GetParam().id, Fallback);
  EXPECT_EQ(Trace, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, HookDispatchTest,
                         ::testing::Values(ActionCase{HookId::PostScreenLogo, "ab"},  // in order
                                           ActionCase{HookId::SetupEntry, "b"},       // empty first, then the rest
                                           ActionCase{HookId::BeforeBoot, "D"},       // absent: the default, once
                                           ActionCase{HookId::Spare27, ""}));         // present and empty: nothing

TEST(HookResultTest, ArgumentsAndResultsFollowTheDispatchRules) {
  Trace.clear();
  CallHookWithArgs(kTable, HookId::PollPostKeys, ArgsFallback, 3, 4);
  CallHookWithArgs(kTable, HookId::Spare24, ArgsFallback, 3, 4);
  EXPECT_EQ(Trace, "a34D");

  int argument = 0;
  EXPECT_EQ(CallHookWithResult(kTable, HookId::SpareQuery10, QueryFallback, &argument), 7u);  // the last one wins
  EXPECT_EQ(CallHookWithResult(kTable, HookId::SpareQuery11, QueryFallback, &argument), 0u);  // present, empty
  EXPECT_EQ(CallHookWithResult(kTable, HookId::SpareQuery12, QueryFallback, &argument), 99u);

  EXPECT_EQ(CallCheckHook(kTable, HookId::PostPasswordCheck, CheckFallback), 0x40);  // one non-zero answer counts
  EXPECT_EQ(CallCheckHook({}, HookId::PostPasswordCheck, CheckFallback), 0x03);
}

TEST(HookResultTest, EveryKeyMapperGetsItsOwnCopyOfTheKey) {
  KeyEventRecord key{};
  key.KeyData.Key.UnicodeChar = u'q';
  EXPECT_EQ(CallKeyMapHook(kTable, HookId::MapKeyToAction, KeyFallback, key), 2u);
  EXPECT_EQ(key.KeyData.Key.UnicodeChar, u'q');
  EXPECT_EQ(CallKeyMapHook({}, HookId::MapKeyToAction, KeyFallback, key), 77u);
}

TEST(HookTableTest, TheFirmwareTableHoldsEveryHookOnce) {
  EXPECT_EQ(HookTable.size(), 39u);
  EXPECT_TRUE(HookTableIsWellFormed(HookTable));
  for (UINT32 id = 0xFFFF0001; id <= 0xFFFF0027; ++id) {
    EXPECT_TRUE(std::ranges::any_of(HookTable, [id](const HookRow& row) { return row.id == HookId{id}; })) << id;
  }
  // The one present row that registers nothing.
  const auto spare = FindHookFunctions<HookAction>(HookTable, HookId::Spare27);
  ASSERT_TRUE(spare.has_value());
  EXPECT_TRUE(spare->empty());
}

}  // namespace
