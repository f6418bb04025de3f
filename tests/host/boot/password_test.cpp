#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "boot/bootflow.h"
#include "boot/passwords.h"
#include "boot/post_state.h"
#include "engine/hooks.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "platform/board/key_code.h"
#include "platform/debug_port.h"
#include "platform/services.h"
#include "tests/host/boot/boot_fixture.h"

namespace {

constexpr EFI_GUID kPasswordVariableGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr EFI_GUID kSystemAccessGuid = {0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};
constexpr UINT32 kPasswordIndex = 5;
constexpr UINT32 kPromptProgress = 0x03051006;
constexpr UINT32 kInvalidPasswordError = 0x03051001;

// The board's key-code input over a script of keys of its own: the prompt
// resets console input before it reads, so keys typed into the console
// queue ahead of it would be dropped. The POST key poll that the prompt
// runs first reads keys up to a modifier report, so each typed run starts
// with one (a Shift press).
std::deque<EFI_KEY_DATA> script;
KEY_CODE_PROTOCOL keyCodes{};
// Keys typed only once the clock has reached this (100 ns units).
UINT64 keysFrom = 0;
const FakeEvents* clock = nullptr;
EFI_STATUS EFIAPI ReadKeyCode(KEY_CODE_PROTOCOL*, KeyEventRecord* record) {
  *record = {};
  if (script.empty() || clock->Now() < keysFrom) return EFI_NOT_READY;
  record->KeyData = script.front();
  script.pop_front();
  if (!script.empty()) IgnoreStatus(BootServices().SignalEvent(keyCodes.WaitForKey));
  return EFI_SUCCESS;
}

// A field of the record as the placeholder encoder leaves it: the text.
void PutField(std::vector<UINT8>& record, UINTN offset, const std::u16string& text) {
  __builtin_memcpy(record.data() + offset, text.data(), text.size() * sizeof(char16_t));
}

class PasswordTest : public BootTest {
 protected:
  PasswordTest() {
    script.clear();
    keysFrom = 0;
    clock = &fake.Events();
    keyCodes = {nullptr, ReadKeyCode, nullptr};
    IgnoreStatus(BootServices().CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &keyCodes.WaitForKey));
    EFI_HANDLE input = fake.TextInput().Handle();
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&input, &KEY_CODE_PROTOCOL_GUID, &keyCodes));
    PostFlow = {};
    PostFlow.ConsolesConnected = 1;
    BindPasswordVariable();
  }
  void TearDown() override {
    IgnoreStatus(BootServices().CloseEvent(keyCodes.WaitForKey));
    BootTest::TearDown();
  }

  // A live variable table whose entry 5 is the password record.
  void BindPasswordVariable() {
    BindVariableTable(6, [](UINT32 i, VariableRecord& record) {
      record.Attributes = 7;
      if (i != kPasswordIndex) return;
      const std::u16string name = u"VTLQDMSetup";
      __builtin_memset(record.Name, 0, sizeof(record.Name));
      __builtin_memcpy(record.Name, name.c_str(), name.size() * 2);
      record.Guid = kPasswordVariableGuid;
      record.Size = kPasswordRecordSize;
    });
  }

  void PutPasswords(const std::u16string& first, const std::u16string& second, UINTN size = kPasswordRecordSize) {
    std::vector<UINT8> record(size, 0);
    if (size == kPasswordRecordSize) {
      PutField(record, kFirstPasswordOffset, first);
      PutField(record, kSecondPasswordOffset, second);
    }
    fake.Variables().Put(u"VTLQDMSetup", kPasswordVariableGuid, record);
  }
  // Each text is typed and ended with Enter, unless it ends with Escape.
  void Type(std::initializer_list<std::u16string> texts) {
    script.push_back({{SCAN_NULL, CHAR_NULL}, {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED}});
    for (const auto& text : texts) {
      for (char16_t c : text) script.push_back({c == u'\x1b' ? EFI_INPUT_KEY{SCAN_ESC, 0} : EFI_INPUT_KEY{0, c}, {}});
      if (!text.ends_with(u'\x1b')) script.push_back({{0, CHAR_CARRIAGE_RETURN}, {}});
    }
    IgnoreStatus(BootServices().SignalEvent(keyCodes.WaitForKey));
  }
  std::optional<std::vector<UINT8>> SystemAccess() { return fake.Variables().Data(u"SystemAccess", kSystemAccessGuid); }
  // The prompt ran out of keys, or halted: the fake's waits found nothing.
  void TakeHalt() {
    EXPECT_EQ(fake.Runtime().TakeResets().size(), 1u);
    fake.Faults().Take();
  }
};

struct PromptCase {
  const char* name;
  std::u16string first, second;
  std::initializer_list<std::u16string> typed;  // Enter after each; the box's message needs one more
  AccessLevel level;
  std::optional<UINT8> systemAccess;
};

TEST_F(PasswordTest, PostPromptGrantsTheLevelOfTheFieldThatMatches) {
  const PromptCase cases[] = {
      {"only the first, typed in lower case", u"ALPHA", u"", {u"alpha"}, AccessLevel::Supervisor, 0},
      {"both, the first typed", u"ALPHA", u"OMEGA", {u"ALPHA"}, AccessLevel::User, 1},
      {"both, the second typed", u"ALPHA", u"OMEGA", {u"omega"}, AccessLevel::Supervisor, 0},
      {"the same text in both fields", u"SAME", u"SAME", {u"same"}, AccessLevel::Supervisor, 0},
      {"one wrong, then right", u"ALPHA", u"", {u"beta", u"", u"alpha"}, AccessLevel::Supervisor, 0},
      {"Escape starts over without an attempt", u"AB", u"", {u"x\x1b", u"ab"}, AccessLevel::Supervisor, 0},
      {"Backspace on nothing, then a correction", u"AB", u"", {u"\bac\bb"}, AccessLevel::Supervisor, 0},
      {"a 21st character is ignored",
       u"ABCDEFGHIJKLMNOPQRST",
       u"",
       {u"abcdefghijklmnopqrstUVW"},
       AccessLevel::Supervisor,
       0},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    PostFlow.SystemAccess = AccessLevel::None;
    IgnoreStatus(RuntimeServices().SetVariable(u"SystemAccess", &kSystemAccessGuid, 0, 0, nullptr));
    PutPasswords(c.first, c.second);
    Type(c.typed);
    EXPECT_EQ(GetInstalledPasswords(), c.second.empty() ? 1 : 3);
    EXPECT_EQ(PasswordCheckAtPost(), 1);
    EXPECT_EQ(PostFlow.SystemAccess, c.level);
    EXPECT_EQ(SystemAccess(), std::vector<UINT8>{*c.systemAccess});
    EXPECT_TRUE(script.empty());
  }
}

// At POST the prompt runs from the console's arrival notify, where
// WaitForEvent refuses: it keeps reading the keyboard until the keys come.
TEST_F(PasswordTest, PostPromptWaitsForKeysAtCallbackLevel) {
  PutPasswords(u"ALPHA", u"");
  Type({u"alpha"});
  keysFrom = fake.Events().Now() + 2'000 * FakeEvents::kUnitsPerMillisecond;
  const EFI_TPL caller = BootServices().RaiseTPL(TPL_CALLBACK);
  EXPECT_EQ(PasswordCheckAtPost(), 1);
  BootServices().RestoreTPL(caller);
  EXPECT_GE(fake.Events().Now(), keysFrom);
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::Supervisor);
}

TEST_F(PasswordTest, ThreeWrongPasswordsHaltAndNothingTypedIsLogged) {
  PutPasswords(u"SECRET", u"");
  Type({u"guess1", u"", u"guess2", u"", u"guess3"});
  EXPECT_EQ(PasswordCheckAtPost(), 0);
  EXPECT_TRUE(script.empty());  // all three were read, and no more
  TakeHalt();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::None);
  EXPECT_FALSE(SystemAccess());
  const auto& reports = fake.StatusCode().Reports();
  EXPECT_EQ(std::ranges::count(reports, FakeStatusCode::Report{1, kPromptProgress}), 1);
  EXPECT_EQ(std::ranges::count(reports, FakeStatusCode::Report{0x80000002, kInvalidPasswordError}), 1);
  std::string port;
  for (const auto& write : fake.Hardware().PortWrites()) {
    if (write.port == kDebugPort) port.push_back(static_cast<char>(write.value));
  }
  for (const char* typed : {"guess", "GUESS", "SECRET"}) EXPECT_EQ(port.find(typed), std::string::npos) << typed;
}

TEST_F(PasswordTest, SetupEntryAsksOnlyForAnInstalledSecondPassword) {
  PutPasswords(u"ALPHA", u"");
  PasswordCheckAtSetupEntry();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::Supervisor);
  EXPECT_EQ(fake.StatusCode().Reports().size(), 0u);

  PostFlow.SystemAccess = AccessLevel::None;
  PutPasswords(u"", u"OMEGA");
  EXPECT_EQ(PasswordCheckAtPost(), 0);  // POST does not ask for a second password
  Type({u"alpha", u"", u"x", u"", u"y"});
  PasswordCheckAtSetupEntry();
  TakeHalt();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::None);

  PostFlow.SystemAccess = AccessLevel::User;  // decided once a boot
  PasswordCheckAtSetupEntry();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::User);
}

TEST_F(PasswordTest, ARecordOfAnotherSizeHoldsNoPassword) {
  PutPasswords(u"", u"", kPasswordRecordSize - 1);
  EXPECT_EQ(GetInstalledPasswords(), 0);
  EXPECT_EQ(PasswordCheckAtPost(), 0);
  PasswordCheckAtSetupEntry();
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::Supervisor);
  std::vector<UINT8> record(kPasswordRecordSize, 0);
  PutField(record, kSecondPasswordOffset, u"X");
  EXPECT_EQ(InstalledPasswordsOf(record), kSecondPasswordInstalled);
  EXPECT_EQ(MatchPassword(record, u"x"), AccessLevel::Supervisor);
  EXPECT_EQ(MatchPassword(record, u""), AccessLevel::None);  // an empty first field is no password
}

// At console start the keyboards have not joined the console yet: the check
// waits for the handshake, which asks once.
TEST_F(PasswordTest, PostCheckWaitsForTheConsolesAndAsksOnceAtTheHandshake) {
  PostFlow.ConsolesConnected = 0;
  PutPasswords(u"ALPHA", u"");
  Type({u"alpha"});
  const UINTN typed = script.size();
  EXPECT_EQ(PostPasswordCheckHook(), 0);
  EXPECT_EQ(script.size(), typed);  // no key read
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::None);
  RunDeferredPostChecks();
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(PostFlow.SystemAccess, AccessLevel::Supervisor);
  Type({u"alpha"});
  RunDeferredPostChecks();  // nothing left to run
  EXPECT_FALSE(script.empty());
  script.clear();
}

TEST_F(PasswordTest, WithoutTheBoardPolicyThePostPasswordIsAskedFor) {
  PutPasswords(u"ALPHA", u"");
  Type({u"alpha"});
  EXPECT_EQ(CheckUserPasswordAtPost(), 1);
}

}  // namespace
