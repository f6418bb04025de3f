// The board's services against the stand-in firmware: keys in, records out;
// version records; console modes; status codes on the debug port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "board/console_control.h"
#include "board/firmware_version.h"
#include "board/ip4_config_marker.h"
#include "board/key_code.h"
#include "board/services.h"
#include "board/status_code_listener.h"
#include "build_settings.h"
#include "firmware_version_text.h"
#include "platform/board/address_config.h"
#include "platform/board/download_progress.h"
#include "platform/board/platform_http.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/ip4_config.h"
#include "platform/uefi/managed_network.h"
#include "tests/host/board/board_firmware.h"

namespace {

// The console splitter's extended input: hands out queued keys.
struct FakeTextInputEx {
  static EFI_STATUS EFIAPI ReadKeyStrokeEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL *self, EFI_KEY_DATA *key) {
    auto &input = *reinterpret_cast<FakeTextInputEx *>(self);
    if (input.pending.empty()) return EFI_NOT_READY;
    *key = input.pending.front();
    input.pending.erase(input.pending.begin());
    return EFI_SUCCESS;
  }

  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL protocol{.Reset = nullptr,
                                             .ReadKeyStrokeEx = ReadKeyStrokeEx,
                                             .WaitForKeyEx = reinterpret_cast<EFI_EVENT>(0x5150),
                                             .SetState = nullptr,
                                             .RegisterKeyNotify = nullptr,
                                             .UnregisterKeyNotify = nullptr};
  std::vector<EFI_KEY_DATA> pending;
};

KEY_CODE_PROTOCOL *KeyCodeOn(BoardFirmware &firmware, EFI_HANDLE handle) {
  return static_cast<KEY_CODE_PROTOCOL *>(firmware.Find(handle, KEY_CODE_PROTOCOL_GUID));
}

struct KeyCase {
  const char *what;
  EFI_KEY_DATA key;
  UINT16 keyNumber;
  bool modifierReport;
};

constexpr KeyCase kKeyCases[] = {
    {"arrow up", {{SCAN_UP, CHAR_NULL}, {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID}}, 0xF001, false},
    {"letter", {{SCAN_NULL, u'a'}, {EFI_SHIFT_STATE_VALID, EFI_TOGGLE_STATE_VALID}}, u'a', false},
    {"shift tab", {{SCAN_NULL, CHAR_TAB}, {EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED, 0}}, CHAR_TAB, false},
    {"F12 with alt", {{SCAN_F12, CHAR_NULL}, {EFI_SHIFT_STATE_VALID | EFI_LEFT_ALT_PRESSED, 0}}, 0xF016, false},
    {"modifier only",
     {{SCAN_NULL, CHAR_NULL},
      {EFI_SHIFT_STATE_VALID | EFI_RIGHT_CONTROL_PRESSED, EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED}},
     0,
     true},
};

TEST(KeyCode, ForwardsEveryKeyOfTheConsoleInHandle) {
  BoardFirmware firmware;
  FakeTextInputEx input;
  firmware.system.ConsoleInHandle = firmware.Install(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &input.protocol);
  KeyCodeService service{};
  ASSERT_EQ(InstallKeyCode(service), EFI_SUCCESS);
  KEY_CODE_PROTOCOL *keyCode = KeyCodeOn(firmware, firmware.system.ConsoleInHandle);
  ASSERT_NE(keyCode, nullptr);
  EXPECT_EQ(keyCode->WaitForKey, input.protocol.WaitForKeyEx);
  EXPECT_EQ(firmware.openEvents, 0);

  for (const KeyCase &c : kKeyCases) input.pending.push_back(c.key);
  for (const KeyCase &c : kKeyCases) {
    KeyEventRecord record;
    std::memset(&record, 0xCC, sizeof(record));
    ASSERT_EQ(keyCode->ReadKey(keyCode, &record), EFI_SUCCESS) << c.what;
    EXPECT_EQ(std::memcmp(&record.KeyData.Key, &c.key.Key, sizeof(c.key.Key)), 0) << c.what;
    EXPECT_EQ(record.KeyData.KeyState.KeyShiftState, c.key.KeyState.KeyShiftState) << c.what;
    EXPECT_EQ(record.KeyData.KeyState.KeyToggleState, c.key.KeyState.KeyToggleState) << c.what;
    EXPECT_EQ(record.KeyNumber, c.keyNumber) << c.what;
    EXPECT_EQ(IsModifierReport(record), c.modifierReport) << c.what;
    EXPECT_EQ(std::memcmp(record.Reserved, "\0\0\0\0\0\0", 6), 0) << c.what;
  }
  KeyEventRecord record{};
  EXPECT_EQ(keyCode->ReadKey(keyCode, &record), EFI_NOT_READY);
  EXPECT_EQ(keyCode->ReadKey(keyCode, nullptr), EFI_INVALID_PARAMETER);
}

TEST(KeyCode, WaitsForTheConsoleSplitterInput) {
  BoardFirmware firmware;
  KeyCodeService service{};
  ASSERT_EQ(InstallKeyCode(service), EFI_SUCCESS);
  EXPECT_EQ(firmware.FindAny(KEY_CODE_PROTOCOL_GUID), nullptr);

  // A keyboard's own input appears before the splitter's handle is known.
  FakeTextInputEx keyboard;
  firmware.Install(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &keyboard.protocol);
  EXPECT_EQ(firmware.FindAny(KEY_CODE_PROTOCOL_GUID), nullptr);
  EXPECT_EQ(firmware.openEvents, 1);

  FakeTextInputEx splitter;
  firmware.system.ConsoleInHandle = reinterpret_cast<EFI_HANDLE>(0x77);
  firmware.Install(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &splitter.protocol, firmware.system.ConsoleInHandle);
  KEY_CODE_PROTOCOL *keyCode = KeyCodeOn(firmware, firmware.system.ConsoleInHandle);
  ASSERT_NE(keyCode, nullptr);
  EXPECT_EQ(firmware.openEvents, 0);

  splitter.pending.push_back({{SCAN_ESC, CHAR_NULL}, {}});
  KeyEventRecord record{};
  ASSERT_EQ(keyCode->ReadKey(keyCode, &record), EFI_SUCCESS);
  EXPECT_EQ(record.KeyData.Key.ScanCode, SCAN_ESC);
}

TEST(FirmwareVersion, RecordEighteenIsTheBuildVersionText) {
  BoardFirmware firmware;
  ASSERT_EQ(InstallFirmwareVersion(), EFI_SUCCESS);
  auto *version = static_cast<FIRMWARE_VERSION_PROTOCOL *>(firmware.FindAny(FIRMWARE_VERSION_PROTOCOL_GUID));
  ASSERT_NE(version, nullptr);
  void *data = nullptr;
  UINTN size = 0;
  ASSERT_EQ(version->GetRecord(18, &data, &size), EFI_SUCCESS);
  EXPECT_EQ(std::string_view(static_cast<const char *>(data), size), std::string_view(kFirmwareVersionText));
  EXPECT_EQ(size, 14u);
  for (UINT32 other : {0u, 17u, 20u, 0xFFFFFFFFu}) EXPECT_EQ(version->GetRecord(other, &data, &size), EFI_NOT_FOUND);
  EXPECT_EQ(version->GetRecord(18, nullptr, &size), EFI_INVALID_PARAMETER);
  EXPECT_EQ(version->GetRecord(18, &data, nullptr), EFI_INVALID_PARAMETER);
}

TEST(ConsoleControl, RemembersTheModeAndClearsOnReturnToText) {
  BoardFirmware firmware;
  ConsoleControlService service{};
  ASSERT_EQ(InstallConsoleControl(service), EFI_SUCCESS);
  auto *control = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL *>(firmware.FindAny(EFI_CONSOLE_CONTROL_PROTOCOL_GUID));
  ASSERT_NE(control, nullptr);

  EFI_CONSOLE_CONTROL_SCREEN_MODE mode = EfiConsoleControlScreenMaxValue;
  BOOLEAN graphics = TRUE;
  BOOLEAN locked = TRUE;
  ASSERT_EQ(control->GetMode(control, &mode, &graphics, &locked), EFI_SUCCESS);
  EXPECT_EQ(mode, EfiConsoleControlScreenText);
  EXPECT_EQ(graphics, FALSE);
  EXPECT_EQ(locked, FALSE);

  int graphicsOutput = 0;
  firmware.Install(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &graphicsOutput);
  ASSERT_EQ(control->SetMode(control, EfiConsoleControlScreenGraphics), EFI_SUCCESS);
  ASSERT_EQ(control->GetMode(control, &mode, &graphics, nullptr), EFI_SUCCESS);
  EXPECT_EQ(mode, EfiConsoleControlScreenGraphics);
  EXPECT_EQ(graphics, TRUE);
  EXPECT_EQ(firmware.clearScreens, 0);

  ASSERT_EQ(control->SetMode(control, EfiConsoleControlScreenText), EFI_SUCCESS);
  EXPECT_EQ(firmware.clearScreens, 1);
  ASSERT_EQ(control->SetMode(control, EfiConsoleControlScreenText), EFI_SUCCESS);
  EXPECT_EQ(firmware.clearScreens, 1);

  EXPECT_EQ(control->SetMode(control, EfiConsoleControlScreenMaxValue), EFI_INVALID_PARAMETER);
  EXPECT_EQ(control->GetMode(control, nullptr, nullptr, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(control->LockStdIn(control, nullptr), EFI_UNSUPPORTED);
}

// The status-code router: remembers its one listener.
struct FakeRouter {
  static EFI_STATUS EFIAPI Register(EFI_RSC_HANDLER_CALLBACK callback, EFI_TPL tpl) {
    listener = callback;
    listenerTpl = tpl;
    return EFI_SUCCESS;
  }
  static inline EFI_RSC_HANDLER_CALLBACK listener = nullptr;
  static inline EFI_TPL listenerTpl = 0;
  EFI_RSC_HANDLER_PROTOCOL protocol{.Register = Register, .Unregister = nullptr};
};

TEST(StatusCodeListener, PrintsCodesButNeverPayloads) {
  BoardFirmware firmware;
  ProtocolWatch watch{};
  FakeRouter::listener = nullptr;
  ASSERT_EQ(InstallStatusCodeListener(watch), EFI_SUCCESS);
  EXPECT_EQ(FakeRouter::listener, nullptr);
  FakeRouter router;
  firmware.Install(EFI_RSC_HANDLER_PROTOCOL_GUID, &router.protocol);
  ASSERT_NE(FakeRouter::listener, nullptr);
  EXPECT_EQ(FakeRouter::listenerTpl, TPL_HIGH_LEVEL);

  struct {
    EFI_STATUS_CODE_DATA header;
    char text[16];
  } secret = {{sizeof(EFI_STATUS_CODE_DATA), 16, {}}, "hunter2"};
  IgnoreStatus(FakeRouter::listener(EFI_PROGRESS_CODE, 0x03051001, 0, nullptr, nullptr));
  IgnoreStatus(FakeRouter::listener(EFI_ERROR_CODE | EFI_ERROR_MAJOR, 0x03051002, 0, nullptr, &secret.header));
  IgnoreStatus(FakeRouter::listener(EFI_DEBUG_CODE, 0x03050001, 0, nullptr, &secret.header));
  IgnoreStatus(FakeRouter::listener(0x7, 0x1, 0, nullptr, nullptr));
  EXPECT_EQ(firmware.debugPort,
            "status progress 0x03051001\n"
            "status error 0x03051002 severity 0x80000000\n");
  EXPECT_EQ(firmware.otherPortWrites, 0);
}

// Cards present at the start and cards connected later each get one marker,
// and the marker refuses to configure anything itself.
TEST(Ip4ConfigMarker, MarksEveryCardOnce) {
  BoardFirmware firmware;
  int binding = 0;
  const EFI_HANDLE first = firmware.Install(EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, &binding);
  ProtocolWatch watch{};
  ASSERT_EQ(InstallIp4ConfigMarkers(watch), EFI_SUCCESS);
  auto *marker = static_cast<EFI_IP4_CONFIG_PROTOCOL *>(firmware.Find(first, EFI_IP4_CONFIG_PROTOCOL_GUID));
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Stop(marker), EFI_UNSUPPORTED);
  const EFI_HANDLE second = firmware.Install(EFI_MANAGED_NETWORK_SERVICE_BINDING_GUID, &binding);
  EXPECT_NE(firmware.Find(second, EFI_IP4_CONFIG_PROTOCOL_GUID), nullptr);
  const auto markers = std::ranges::count_if(
      firmware.protocols, [](const InstalledProtocol &p) { return p.protocol == EFI_IP4_CONFIG_PROTOCOL_GUID; });
  EXPECT_EQ(markers, 2);
}

TEST(BoardServices, InstallsEveryService) {
  BoardFirmware firmware;
  FakeTextInputEx input;
  FakeRouter router;
  firmware.system.ConsoleInHandle = firmware.Install(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL_GUID, &input.protocol);
  firmware.Install(EFI_RSC_HANDLER_PROTOCOL_GUID, &router.protocol);
  FakeRouter::listener = nullptr;
  ASSERT_EQ(InstallBoardServices(reinterpret_cast<EFI_HANDLE>(0x1), &firmware.system), EFI_SUCCESS);
  EXPECT_NE(firmware.FindAny(EFI_CONSOLE_CONTROL_PROTOCOL_GUID), nullptr);
  EXPECT_NE(firmware.FindAny(FIRMWARE_VERSION_PROTOCOL_GUID), nullptr);
  EXPECT_NE(firmware.FindAny(PLATFORM_HTTP_PROTOCOL_GUID), nullptr);
  EXPECT_NE(firmware.FindAny(DOWNLOAD_PROGRESS_PROTOCOL_GUID), nullptr);
  EXPECT_NE(firmware.FindAny(ADDRESS_CONFIG_PROTOCOL_GUID), nullptr);
  EXPECT_NE(KeyCodeOn(firmware, firmware.system.ConsoleInHandle), nullptr);
  EXPECT_NE(FakeRouter::listener, nullptr);
  EXPECT_EQ(firmware.variablesSet, std::vector<std::u16string>{u"StdDefaults"});
  EXPECT_EQ(InstallBoardServices(nullptr, nullptr), EFI_INVALID_PARAMETER);
}

}  // namespace
