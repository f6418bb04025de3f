// Date and time values wherever they are stored, and the refresh of a
// control's cached value from its store, over the variable cache of
// variables_fixture.h ("Setup" is a UEFI variable of eight bytes).
#include "engine/control_values.h"

#include <gtest/gtest.h>

#include "engine/control_callbacks.h"
#include "engine/forms_sources.h"
#include "tests/firmware/hii_package_list_builder.h"
#include "tests/firmware/ifr_builder.h"
#include "tests/host/engine/variables_fixture.h"

namespace {

using Bytes = std::vector<UINT8>;
constexpr UINT8 kClockStorage = 0x10;
constexpr EFI_GUID kListGuid = {0x3F0A7C52, 0x61B4, 0x4D29, {0x8E, 0x15, 0xC7, 0x30, 0x9B, 0x42, 0xD6, 0x1A}};

EFI_TIME Day(UINT16 year, UINT8 month, UINT8 day) {
  EFI_TIME t{};
  t.Year = year;
  t.Month = month;
  t.Day = day;
  return t;
}

EFI_TIME Clock(UINT8 hour, UINT8 minute, UINT8 second) {
  EFI_TIME t{};
  t.Hour = hour;
  t.Minute = minute;
  t.Second = second;
  return t;
}

class ControlValuesTest : public VariablesTest {
 protected:
  ControlValuesTest() {
    current_ = this;
    Access().Callback = Callback;
    // The driver's callbacks are found through its package list.
    const Bytes list = HiiPackageListBuilder(kListGuid).Strings("en-US", {{1, u"Date"}}).Build();
    EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                                driver, &handle_),
              EFI_SUCCESS);
    Forms.packageBytesFrom = BytesFrom;
    fake.Variables().Put(u"Setup", kSetupGuid, {0xE8, 0x07, 5, 20, 0, 0, 0, 0});
    EXPECT_EQ(ReloadVariableCache(&VariableCache, nullptr), EFI_SUCCESS);
  }
  ~ControlValuesTest() override { current_ = nullptr; }

  // A question on "Setup" at `offset`, built by `add` into its own IFR.
  template <typename Add>
  ControlRecord Control(ControlType type, Add add, UINT32 flags = kControlParsed) {
    IfrBuilder ifr;
    add(ifr);
    ifr_ = ifr.Bytes();
    ControlRecord c{};
    c.HiiHandle = reinterpret_cast<UINT64>(handle_);
    c.VariableIndex = kSetup;
    c.QuestionId = 7;
    c.Type = static_cast<UINT16>(type);
    c.Flags = flags;
    c.Opcode = AddressOf(ifr_.data());
    c.StorageWidth = 4;
    return c;
  }
  ControlRecord DateAt(UINT16 offset, UINT8 storage = 0) {
    return Control(ControlType::Date, [&](IfrBuilder& i) { i.Date({.questionId = 7, .varOffset = offset}, storage); });
  }
  ControlRecord TimeAt(UINT16 offset) {
    return Control(ControlType::Time, [&](IfrBuilder& i) { i.Time({.questionId = 7, .varOffset = offset}); });
  }

  std::vector<EFI_BROWSER_ACTION> actions;

 private:
  static EFI_STATUS EFIAPI Callback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID,
                                    UINT8, EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
    current_->actions.push_back(action);
    return EFI_SUCCESS;
  }
  static ByteSpan BytesFrom(const UINT8* opcode) {
    const Bytes& ifr = current_->ifr_;
    if (opcode < ifr.data() || opcode >= ifr.data() + ifr.size()) return {};
    return ByteSpan(opcode, ifr.data() + ifr.size() - opcode);
  }
  static inline ControlValuesTest* current_ = nullptr;
  Bytes ifr_;
  EFI_HII_HANDLE handle_ = nullptr;
};

TEST_F(ControlValuesTest, AVarStoreDateOrTimeKeepsTheCurrentFieldForOneOutOfRange) {
  struct Case {
    const char* name;
    bool date;
    Bytes current;  // the cached bytes at offset 0
    EFI_TIME given;
    Bytes stored;
  };
  const Case cases[] = {
      {"month 13 keeps the current month", true, {0xE8, 0x07, 5, 20}, Day(2030, 13, 2), {0xEE, 0x07, 5, 2}},
      {"and 1 when the current is bad too", true, {0xE8, 0x07, 14, 20}, Day(2030, 13, 2), {0xEE, 0x07, 1, 2}},
      {"day 40 keeps the current day", true, {0xE8, 0x07, 5, 20}, Day(2024, 6, 40), {0xE8, 0x07, 6, 20}},
      {"second 75 keeps the current second", false, {9, 30, 15}, Clock(8, 10, 75), {8, 10, 15}},
      {"and 0 when the current is bad too", false, {24, 61, 60}, Clock(30, 70, 75), {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetVariableBytes(kSetup, 0, c.current.size(), c.current.data()), EFI_SUCCESS);
    const ControlRecord control = c.date ? DateAt(0) : TimeAt(0);
    ASSERT_EQ(SetDateTimeValue(control, c.given), EFI_SUCCESS);
    const Bytes cached = Cached(kSetup);
    EXPECT_EQ(Bytes(cached.begin(), cached.begin() + c.stored.size()), c.stored);
    EFI_TIME read{};
    ASSERT_EQ(GetDateTimeValue(control, &read), EFI_SUCCESS);
    EXPECT_EQ(c.date ? read.Month : read.Second, c.stored[2]);
  }
}

TEST_F(ControlValuesTest, AClockDateReadsAndSetsTheClockAndNeverTheVarStore) {
  const ControlRecord control = DateAt(0, kClockStorage);
  EFI_TIME now{};
  ASSERT_EQ(GetDateTimeValue(control, &now), EFI_SUCCESS);
  EXPECT_EQ(now.Year, fake.Runtime().Clock().Year);
  now.Year = 2031;
  ASSERT_EQ(SetDateTimeValue(control, now), EFI_SUCCESS);
  EXPECT_EQ(fake.Runtime().Clock().Year, 2031);
  EXPECT_EQ(Cached(kSetup), (Bytes{0xE8, 0x07, 5, 20, 0, 0, 0, 0}));
  // Nothing of it lies in a store to refresh from.
  EXPECT_EQ(CommitControlValue(control), EFI_SUCCESS);
}

TEST_F(ControlValuesTest, CommitTakesAChangedStoreIntoTheCacheAndAsksTheDriverWhenNothingChanged) {
  const ControlRecord plain = Control(
      ControlType::Numeric, [](IfrBuilder& i) { i.Numeric({.questionId = 7, .varOffset = 2}, 0, 0xFF, 1, 0).End(); });
  ASSERT_EQ(CommitControlValue(plain), EFI_SUCCESS);
  EXPECT_TRUE(actions.empty());

  fake.Variables().Put(u"Setup", kSetupGuid, {1, 2, 0x33, 4, 5, 6, 7, 8});
  ASSERT_EQ(CommitControlValue(plain), EFI_SUCCESS);
  // Only the question's byte follows the store.
  EXPECT_EQ(Cached(kSetup), (Bytes{0xE8, 0x07, 0x33, 20, 0, 0, 0, 0}));

  const ControlRecord interactive = Control(
      ControlType::Numeric, [](IfrBuilder& i) { i.Numeric({.questionId = 7, .varOffset = 2}, 0, 0xFF, 1, 0).End(); },
      kControlParsed | kControlInteractive);
  ASSERT_EQ(CommitControlValue(interactive), EFI_SUCCESS);
  EXPECT_EQ(actions, (std::vector<EFI_BROWSER_ACTION>{EFI_BROWSER_ACTION_RETRIEVE}));
}

TEST_F(ControlValuesTest, CommitRefusesControlsThatHoldNoValueAndStoresTooShort) {
  const ControlRecord date = DateAt(6);  // its four bytes run past the eight of "Setup"
  EXPECT_EQ(CommitControlValue(date), EFI_SUCCESS);
  EXPECT_EQ(Cached(kSetup), (Bytes{0xE8, 0x07, 5, 20, 0, 0, 0, 0}));
  ControlRecord narrow = DateAt(0);
  narrow.StorageWidth = 2;
  EXPECT_EQ(CommitControlValue(narrow), EFI_UNSUPPORTED);
  ControlRecord text = DateAt(0);
  text.Type = static_cast<UINT16>(ControlType::Text);
  EXPECT_EQ(CommitControlValue(text), EFI_UNSUPPORTED);
}

TEST_F(ControlValuesTest, PasswordRecordQuestionsAreEncoded) {
  ControlRecord control = DateAt(0);
  EXPECT_EQ(IsEncodedPasswordControl(control), 0);
  for (UINT32 index : {5u, 6u}) {
    control.VariableIndex = index;
    EXPECT_EQ(IsEncodedPasswordControl(control), 1);
  }
}

}  // namespace
