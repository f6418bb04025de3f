#include <gtest/gtest.h>

#include <vector>

#include "boot/boot_flow_table.h"
#include "boot/bootflow.h"
#include "boot/handshake.h"
#include "boot/hot_keys.h"
#include "boot/post_keys.h"
#include "boot/post_state.h"
#include "engine/engine.h"
#include "engine/firmware_services.h"
#include "engine/hooks.h"
#include "engine/post_status.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "tests/host/boot/boot_fixture.h"
#include "textui/action_object.h"
#include "textui/control_actions.h"

namespace {

constexpr UINT32 kNonVolatile = 7;

// The board's key-code input over the fake keyboard. Every read takes a
// millisecond, so that a loop that polls the keys sees time pass.
FakeFirmware* keyboardFirmware = nullptr;
EFI_STATUS EFIAPI ReadKeyCode(KEY_CODE_PROTOCOL*, KeyEventRecord* record) {
  keyboardFirmware->AdvanceClock(1);
  *record = {};
  return keyboardFirmware->TextInput().ReadKey(&record->KeyData);
}
KEY_CODE_PROTOCOL keyCodes{nullptr, ReadKeyCode, nullptr};

std::vector<UINT8> Bytes(std::initializer_list<UINT32> words16) {
  std::vector<UINT8> out;
  for (UINT32 w : words16) out.insert(out.end(), {static_cast<UINT8>(w), static_cast<UINT8>(w >> 8)});
  return out;
}

class PostFlowTest : public BootTest {
 protected:
  PostFlowTest() {
    keyboardFirmware = &fake;
    EFI_HANDLE input = fake.TextInput().Handle();
    IgnoreStatus(fake.Protocols().InstallProtocolInterface(&input, &KEY_CODE_PROTOCOL_GUID, &keyCodes));
    PostFlow = {};
    PostFlow.PostManagerReady = 1;
    PostFlow.HotKeyOptionNumber = kNoHotKeyOption;
    PostBootFlowCode = 0;
    CurrentPostStatus = PostStatus::None;
    BindTimeoutVariable();
  }
  void TearDown() override {
    ClearBootHotKeys();
    // The language list lives as long as the driver; this test's ends here.
    ReleaseLanguageList();
    BootTest::TearDown();
  }

  // A live variable table whose entry 2 is "Timeout", the others unused.
  void BindTimeoutVariable() {
    BindVariableTable(9, [](UINT32 i, VariableRecord& record) {
      record.Attributes = kNonVolatile;
      if (i != 2) return;
      const std::u16string name = u"Timeout";
      __builtin_memset(record.Name, 0, sizeof(record.Name));
      __builtin_memcpy(record.Name, name.c_str(), name.size() * 2);
    });
  }
  void PutTimeout(UINT16 seconds) { fake.Variables().Put(u"Timeout", EFI_GLOBAL_VARIABLE, Bytes({seconds})); }
  UINT32 StoredBootFlow() {
    auto data = fake.Variables().Data(u"BootFlow", kBootFlowVariableGuid);
    UINT32 code = 0;
    if (data && data->size() == 4) __builtin_memcpy(&code, data->data(), 4);
    return code;
  }
};

std::vector<UINT8> KeyOption(UINT32 keyData, UINT32 crc, UINT16 option, std::initializer_list<UINT32> keys) {
  std::vector<UINT8> out(10);
  __builtin_memcpy(out.data(), &keyData, 4);
  __builtin_memcpy(out.data() + 4, &crc, 4);
  __builtin_memcpy(out.data() + 8, &option, 2);
  const auto rest = Bytes(keys);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

UINT32 Crc(const std::vector<UINT8>& data) {
  UINT32 crc = 0;
  IgnoreStatus(BootServices().CalculateCrc32(data.data(), data.size(), &crc));
  return crc;
}

TEST(KeyOptionParse, ReadsTheInputKeysThatTheKeyDataCountsAndIgnoresAShorterValue) {
  constexpr UINT32 kTwoKeys = 2u << 30;
  struct Case {
    std::vector<UINT8> bytes;
    bool parsed;
    UINT16 scan;
    UINT16 character;
  };
  const Case cases[] = {
      {KeyOption(0, 1, 3, {}), true, 0, 0},
      {KeyOption(kTwoKeys, 1, 3, {0x0B, 0, 0, u'a'}), true, 0x0B, u'a'},
      {KeyOption(kTwoKeys, 1, 3, {0x0B, 0}), false, 0, 0},  // one key of two
      {std::vector<UINT8>(9, 0), false, 0, 0},              // under the header
      {{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto value = ParseKeyOption(ByteSpan(c.bytes.data(), c.bytes.size()));
    ASSERT_EQ(value.has_value(), c.parsed) << c.bytes.size();
    if (!value) continue;
    EXPECT_EQ(value->BootOption, 3);
    EXPECT_EQ(value->ScanCodes, c.scan);
    EXPECT_EQ(value->Characters, c.character);
  }
}

TEST(KeyMatching, ModifierPairsMeanEitherKeyAndTheActionTableFollowsThem) {
  constexpr UINT32 kValid = EFI_SHIFT_STATE_VALID;
  EXPECT_TRUE(KeyDataMatches(kValid, 0));
  EXPECT_FALSE(KeyDataMatches(kValid | EFI_LEFT_CONTROL_PRESSED, 0));
  EXPECT_TRUE(KeyDataMatches(kValid | EFI_RIGHT_SHIFT_PRESSED, HotKeyShiftState(0x100)));
  EXPECT_TRUE(KeyDataMatches(kValid | EFI_LEFT_SHIFT_PRESSED, HotKeyShiftState(0x100)));
  EXPECT_FALSE(KeyDataMatches(kValid, HotKeyShiftState(0x100)));
  EXPECT_FALSE(KeyDataMatches(kValid | EFI_LEFT_SHIFT_PRESSED | EFI_LEFT_ALT_PRESSED, HotKeyShiftState(0x100)));

  struct Case {
    UINT16 scan;
    CHAR16 character;
    UINT32 shift;
    ControlActionCode action;
  };
  const Case cases[] = {
      {0, u'k', 0, ControlActionCode::KeyK},
      {0, u'K', 0, ControlActionCode::Letter},
      {0, u'7', 0, ControlActionCode::Digit},
      {0, CHAR_TAB, kValid | EFI_LEFT_SHIFT_PRESSED, ControlActionCode::PreviousField},
      {0, CHAR_TAB, kValid | EFI_RIGHT_SHIFT_PRESSED, ControlActionCode::PreviousField},
      {0, CHAR_TAB, 0, ControlActionCode::NextField},
      {SCAN_ESC, 0, 0, ControlActionCode::Abort},
      {SCAN_F8, 0, 0, ControlActionCode::None},
  };
  for (const Case& c : cases) {
    KeyEventRecord key{};
    key.KeyData.Key = {c.scan, c.character};
    key.KeyData.KeyState.KeyShiftState = c.shift;
    EXPECT_EQ(MapKeyToAction(&key), static_cast<UINT32>(c.action)) << c.scan << " " << int(c.character);
  }
}

TEST_F(PostFlowTest, EachBootFlowOpensItsOwnGroupOfStartPages) {
  constexpr EFI_GUID kGroup = {0x9204ECBE, 0xA665, 0x49D3, {0x86, 0xDE, 0x08, 0x12, 0x99, 0xE2, 0x23, 0xEF}};
  constexpr EFI_GUID kForms = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  const StartPageRow table[] = {
      {kGroup, 0, 0}, {kForms, 0x10, 0}, {kForms, 0x11, 0},  // flow 0
      {kGroup, 4, 0}, {kForms, 0x40, 7},                     // setup requested
      {kGroup, 6, 0},                                        // the boot menu: a group without pages
  };
  const auto formsOf = [](std::span<const StartPageRow> rows) {
    std::vector<UINT16> forms;
    for (const StartPageRow& row : rows) forms.push_back(row.FormId);
    return forms;
  };
  EXPECT_EQ(formsOf(FlowStartPages(table, 0)), (std::vector<UINT16>{0x10, 0x11}));
  EXPECT_EQ(formsOf(FlowStartPages(table, 4)), (std::vector<UINT16>{0x40}));
  EXPECT_EQ(formsOf(FlowStartPages(table, 9)), (std::vector<UINT16>{0x10, 0x11}));  // no group: flow 0's
  EXPECT_EQ(formsOf(FlowStartPages(table, 6)), (std::vector<UINT16>{0x10, 0x11}));
  EXPECT_TRUE(FlowStartPages(std::span(table).subspan(3), 9).empty());
  EXPECT_TRUE(FlowStartPages({}, 0).empty());
  ApplySetupStartFixups();
  EXPECT_TRUE(StartPageList().empty());  // this board gives no start pages
}

TEST_F(PostFlowTest, ClickKindsMapToTheirActions) {
  const std::pair<UINT32, ControlActionCode> cases[] = {
      {1, ControlActionCode::Abort},       {2, ControlActionCode::PointerDismiss}, {4, ControlActionCode::Select},
      {6, ControlActionCode::PointerDrag}, {9, ControlActionCode::PointerRelease}, {0, ControlActionCode::None},
      {3, ControlActionCode::None},        {10, ControlActionCode::None},
  };
  for (const auto& [kind, action] : cases) {
    const ClickRecord click = {.Row = 5, .Column = 7, .Kind = kind};
    EXPECT_EQ(MapClickToActionHook(&click), static_cast<UINT32>(action)) << kind;
  }
  EXPECT_EQ(MapClickToActionHook(nullptr), 0u);
}

TEST_F(PostFlowTest, PostKeysAskForSetupOrTheBootMenuOnlyWithoutModifiers) {
  constexpr UINT32 kValid = EFI_SHIFT_STATE_VALID;
  struct Case {
    UINT16 scan;
    CHAR16 character;
    UINT32 shift;
    UINT8 setup;
    UINT32 code;
  };
  const Case cases[] = {
      {SCAN_DELETE, 0, 0, 1, 0},
      {SCAN_F2, 0, kValid, 1, 0},
      {0, u'.', 0, 1, 0},
      {SCAN_F8, 0, 0, 0, kBootFlowBootMenu},
      {SCAN_DELETE, 0, kValid | EFI_LEFT_CONTROL_PRESSED, 0, 0},
      {SCAN_F2, 0, kValid | EFI_RIGHT_SHIFT_PRESSED, 0, 0},
      {SCAN_F8, 0, kValid | EFI_LEFT_ALT_PRESSED, 0, 0},
      {0, u'x', 0, 0, 0},
  };
  for (const Case& c : cases) {
    PostFlow.EnterSetup = 0;
    PostBootFlowCode = 0;
    fake.TextInput().PushKey(c.scan, c.character, c.shift);
    PollPostKeys(0, 0);
    EXPECT_EQ(PostFlow.EnterSetup, c.setup) << c.scan << " " << int(c.character);
    EXPECT_EQ(PostBootFlowCode, c.code) << c.scan << " " << int(c.character);
    EXPECT_EQ(fake.TextInput().Pending(), 0u);
  }
}

TEST_F(PostFlowTest, OnlyTheFirstOfQueuedKeysCountsAndAPendingRequestLeavesKeysUnread) {
  fake.TextInput().PushKey(SCAN_F8, 0);
  fake.TextInput().PushKey(SCAN_DELETE, 0);
  fake.TextInput().PushKey(0, u'.');
  PollPostKeys(0, 0);
  EXPECT_EQ(PostBootFlowCode, kBootFlowBootMenu);
  EXPECT_EQ(PostFlow.EnterSetup, 0);
  EXPECT_EQ(fake.TextInput().Pending(), 0u);

  fake.TextInput().PushKey(SCAN_DELETE, 0);
  PollPostKeys(0, 0);
  EXPECT_EQ(fake.TextInput().Pending(), 1u);  // kept for whoever reads next
  EXPECT_EQ(PostFlow.EnterSetup, 0);
}

TEST_F(PostFlowTest, AKeyOptionBootsItsOptionUntilTheOptionChanges) {
  const auto path = PathOf({FileNode(u"\\three.efi")});
  const auto option = LoadOptionBytes(LOAD_OPTION_ACTIVE, u"Three", path);
  fake.Variables().Put(u"Boot0003", EFI_GLOBAL_VARIABLE, option);
  constexpr UINT32 kOneKeyWithShift = (1u << 30) | 0x100;
  fake.Variables().Put(u"Key0001", EFI_GLOBAL_VARIABLE, KeyOption(kOneKeyWithShift, Crc(option), 3, {SCAN_F3, 0}));
  fake.Variables().Put(u"Key0002", EFI_GLOBAL_VARIABLE, {1, 2, 3});  // too short: ignored
  UINTN starts = 0;
  fake.Images().AddImage(path, [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    ++starts;
    return EFI_SUCCESS;
  });
  ASSERT_EQ(InitBootOptions(), EFI_SUCCESS);
  LoadBootHotKeys();
  ASSERT_EQ(BootHotKeys().size(), 1u);
  auto support = fake.Variables().Data(u"BootOptionSupport", EFI_GLOBAL_VARIABLE);
  ASSERT_TRUE(support);
  EXPECT_EQ((*support)[0] & 1, 1);

  fake.TextInput().PushKey(SCAN_F3, 0, EFI_SHIFT_STATE_VALID);  // without Shift: not the hot key
  PollPostKeys(0, 0);
  EXPECT_EQ(PostBootFlowCode, 0u);
  fake.TextInput().PushKey(SCAN_F3, 0, EFI_SHIFT_STATE_VALID | EFI_RIGHT_SHIFT_PRESSED);
  PollPostKeys(0, 0);
  EXPECT_EQ(PostBootFlowCode, kBootFlowHotKey);
  EXPECT_EQ(PostFlow.HotKeyOptionNumber, 3u);
  fake.Variables().Put(u"BootFlow", kBootFlowVariableGuid, {0x0A, 0, 0, 0}, 2);
  EXPECT_EQ(ProcessBootFlow(), EFI_SUCCESS);
  EXPECT_EQ(starts, 1u);

  PutOption(u"Boot0003", LOAD_OPTION_ACTIVE, u"Three, renamed", path);
  LoadBootHotKeys();
  EXPECT_TRUE(BootHotKeys().empty());
}

TEST_F(PostFlowTest, BootFlowCodesAndTheirOverride) {
  struct Case {
    std::vector<UINT8> bootFlow;
    std::vector<UINT8> tpmBootFlow;
    EFI_STATUS result;
  };
  const Case cases[] = {
      {{}, {}, EFI_SUCCESS},
      {{5, 0, 0, 0}, {}, EFI_NOT_STARTED},            // boot at once
      {{1, 0, 0, 0}, {}, EFI_UNSUPPORTED},            // stay in setup
      {{5, 0, 0, 0}, {0, 0, 0, 0}, EFI_NOT_STARTED},  // a zero override counts for nothing
      {{0, 0, 0, 0}, {5, 0, 0, 0}, EFI_NOT_STARTED},
      {{0xFF, 0xFF, 0xFF, 0xFF}, {}, EFI_SUCCESS},  // the end marker is no row
      {{5, 0}, {}, EFI_SUCCESS},                    // too short: normal
  };
  const EFI_GUID tpmGuid = {0xB6460A49, 0x0AC1, 0x484F, {0xAE, 0x58, 0xF1, 0x6E, 0xB2, 0x39, 0xDB, 0x3D}};
  for (const Case& c : cases) {
    fake.Variables().Put(u"BootFlow", kBootFlowVariableGuid, c.bootFlow, 2);
    fake.Variables().Put(u"TPMBootFlow", tpmGuid, c.tpmBootFlow, 2);
    PostFlow.EnterSetup = 1;
    EXPECT_EQ(ProcessBootFlow(), c.result) << c.bootFlow.size();
    EXPECT_EQ(PostFlow.EnterSetup, c.result == EFI_NOT_STARTED ? 0 : 1);
  }
}

TEST_F(PostFlowTest, AnOperatingSystemsSetupRequestIsTakenOnceAndCleared) {
  fake.Variables().Put(u"OsIndications", EFI_GLOBAL_VARIABLE, {1, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(UpdateOsIndications(), EFI_SUCCESS);
  EXPECT_EQ(StoredBootFlow(), kBootFlowSetupRequested);
  EXPECT_EQ(fake.Variables().Data(u"OsIndications", EFI_GLOBAL_VARIABLE), std::vector<UINT8>(8, 0));
  EXPECT_EQ(fake.Variables().Data(u"OsIndicationsSupported", EFI_GLOBAL_VARIABLE),
            (std::vector<UINT8>{1, 0, 0, 0, 0, 0, 0, 0}));
  fake.Variables().Put(u"BootFlow", kBootFlowVariableGuid, {0, 0, 0, 0}, 2);
  EXPECT_EQ(UpdateOsIndications(), EFI_SUCCESS);
  EXPECT_EQ(StoredBootFlow(), 0u);
}

TEST(BootTimeout, TenthsFitSixteenBits) {
  const std::pair<UINT16, UINT16> cases[] = {{0, 0},         {3, 30},        {6552, 65520},
                                             {6553, 0xFFFE}, {6554, 0xFFFE}, {0xFFFF, 0xFFFF}};
  for (auto [seconds, tenths] : cases) EXPECT_EQ(BootTimeoutTenths(seconds), tenths) << seconds;
}

TEST(LegacyGroups, AGroupOutsideTheValueEmptyOrDisabledIsSkipped) {
  // Type, length 4, entries 0x0001 and 0xFF02.
  const std::vector<UINT8> order = {2, 0, 0, 0, 6, 0, 1, 0, 2, 0xFF, 3, 0, 0, 0, 6, 0, 0x02, 0xFF, 0, 0};
  EXPECT_FALSE(LegacyGroupDisabled(ByteSpan(order.data(), order.size()), 0));
  EXPECT_TRUE(LegacyGroupDisabled(ByteSpan(order.data(), order.size()), 10));
  EXPECT_TRUE(LegacyGroupDisabled(ByteSpan(order.data(), order.size()), 18));
  EXPECT_TRUE(LegacyGroupDisabled(ByteSpan(order.data(), order.size()), 400));
}

TEST_F(PostFlowTest, BootNextRunsOnceDeletedFirstThenTheOrderFromItsFirstActiveOption) {
  PutTimeout(0);
  const auto path1 = PathOf({FileNode(u"\\one.efi")});
  const auto path2 = PathOf({FileNode(u"\\two.efi")});
  PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"One", path1, {'o', 'p', 't'});
  PutOption(u"Boot0002", LOAD_OPTION_ACTIVE, u"Two", path2);
  PutOption(u"Boot0003", 0, u"Three", PathOf({FileNode(u"\\three.efi")}));
  PutOrder({3, 1});
  fake.Variables().Put(u"BootNext", EFI_GLOBAL_VARIABLE, Bytes({2}));
  std::vector<std::string> runs;
  fake.Images().AddImage(path2, [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    runs.push_back(fake.Variables().Data(u"BootNext", EFI_GLOBAL_VARIABLE) ? "two, BootNext kept" : "two");
    return EFI_LOAD_ERROR;
  });
  fake.Images().AddImage(path1, [&](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    auto* loaded =
        static_cast<EFI_LOADED_IMAGE_PROTOCOL*>(fake.Protocols().Interface(image, EFI_LOADED_IMAGE_PROTOCOL_GUID));
    runs.emplace_back(static_cast<const char*>(loaded->LoadOptions), loaded->LoadOptionsSize);
    // The loader hands the machine back to the platform: the handshake
    // returns once this launch has come back.
    PostBootFlowCode = kBootFlowHandoff;
    return EFI_SUCCESS;
  });

  EXPECT_EQ(PostManagerHandshake(), EFI_SUCCESS);
  EXPECT_EQ(runs, (std::vector<std::string>{"two", "opt"}));
  EXPECT_FALSE(fake.Variables().Data(u"BootNext", EFI_GLOBAL_VARIABLE));
  EXPECT_EQ(StoredOrder(), (std::vector<UINT16>{1, 2, 3}));
  EXPECT_EQ(PostFlow.HandshakeNesting, 0u);
  EXPECT_EQ(StoredBootFlow(), 0u);
  EXPECT_EQ(CurrentPostStatus, PostStatus::Booting);
}

TEST_F(PostFlowTest, AKeyInTheBootWaitAsksForSetupAndAMissingTimeoutIsWrittenAsTen) {
  const auto path1 = PathOf({FileNode(u"\\one.efi")});
  PutOption(u"Boot0001", LOAD_OPTION_ACTIVE, u"One", path1);
  PutOrder({1});
  fake.Images().AddImage(path1, [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    PostBootFlowCode = kBootFlowHandoff;
    return EFI_SUCCESS;
  });
  // Setup runs before the boot: listeners hear its end.
  UINTN setupSessions = 0;
  EFI_EVENT listener = nullptr;
  void* registration = nullptr;
  static UINTN* sessions = nullptr;
  sessions = &setupSessions;
  const EFI_GUID afterSetup = {0x03CCB061, 0xCDA8, 0x4C45, {0x96, 0x09, 0xEC, 0xDB, 0xCF, 0xD9, 0xE2, 0x39}};
  ASSERT_EQ(BootServices().CreateEvent(
                EVT_NOTIFY_SIGNAL, TPL_CALLBACK, [](EFI_EVENT, void*) { ++*sessions; }, nullptr, &listener),
            EFI_SUCCESS);
  ASSERT_EQ(BootServices().RegisterProtocolNotify(&afterSetup, listener, &registration), EFI_SUCCESS);
  fake.TextInput().PushKey(SCAN_DELETE, 0);

  EXPECT_EQ(PostManagerHandshake(), EFI_SUCCESS);
  EXPECT_EQ(fake.Variables().Data(u"Timeout", EFI_GLOBAL_VARIABLE), Bytes({10}));
  EXPECT_EQ(setupSessions, 1u);
  IgnoreStatus(BootServices().CloseEvent(listener));
}

}  // namespace
