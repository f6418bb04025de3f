// The console notifications: which installs count towards the console
// set-up, and what the text-input row does to the system table.
#include "engine/console_notify.h"

#include "engine/upcalls.h"
#include "platform/board/console_control.h"
#include "platform/uefi/graphics_output.h"
#include "platform/uefi/simple_text_in.h"
#include "platform/uefi/simple_text_out.h"
#include "tests/host/engine/engine_fixture.h"

namespace {

// A hardware node, as a display controller's path would end.
struct ControllerPath {
  EFI_DEVICE_PATH_PROTOCOL node{HARDWARE_DEVICE_PATH, 1, {6, 0}};
  UINT8 function = 0;
  UINT8 device = 2;
  EFI_DEVICE_PATH_PROTOCOL end{END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, {4, 0}};
};

class ConsoleNotifyTest : public EngineTest {
 protected:
  ConsoleNotifyTest() { EXPECT_EQ(RegisterConsoleNotifications(), EFI_SUCCESS); }
  void TearDown() override {
    GraphicsOutput = nullptr;
    EngineTest::TearDown();
  }

  // Installs on a new handle; the pairs go on in order.
  EFI_HANDLE Install(std::initializer_list<std::pair<const EFI_GUID*, void*>> pairs) {
    EFI_HANDLE handle = nullptr;
    for (auto [protocol, interface] : pairs) {
      EXPECT_EQ(fake.Protocols().InstallProtocolInterface(&handle, protocol, interface), EFI_SUCCESS);
    }
    return handle;
  }
  EFI_HANDLE InstallTextInput() { return Install({{&EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, &input_}}); }

  static EFI_STATUS EFIAPI GetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE*, BOOLEAN*,
                                   BOOLEAN*) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI LockStdIn(EFI_CONSOLE_CONTROL_PROTOCOL*, CHAR16*) { return EFI_UNSUPPORTED; }

  // Console set-up draws on what it finds, so the consoles are the fake's
  // working ones.
  EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics_ = *fake.GraphicsOutput().Protocol();
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL input_{};
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& output_ = *fake.TextOutput().Protocol();
  EFI_CONSOLE_CONTROL_PROTOCOL control_{.GetMode = GetMode, .SetMode = SetMode, .LockStdIn = LockStdIn};
  ControllerPath path_{};
};

TEST_F(ConsoleNotifyTest, AlreadyInstalledConsolesDoNotCount) { EXPECT_EQ(Console.Mask, 0u); }

TEST_F(ConsoleNotifyTest, GraphicsOutputCountsOnlyWithADevicePath) {
  Install({{&EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &graphics_}});
  EXPECT_EQ(Console.Mask & kConsoleGraphicsOutput, 0u);
  EXPECT_EQ(GraphicsOutput, nullptr);
  const EFI_HANDLE device =
      Install({{&EFI_DEVICE_PATH_PROTOCOL_GUID, &path_}, {&EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &graphics_}});
  EXPECT_EQ(Console.Mask & kConsoleGraphicsOutput, kConsoleGraphicsOutput);
  EXPECT_EQ(ConsoleNotifyRows()[0]->Handle, device);
  EXPECT_EQ(GraphicsOutput, &graphics_);
}

TEST_F(ConsoleNotifyTest, TextInputCountsOnlyOnceConInExists) {
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* conIn = std::exchange(fake.SystemTable()->ConIn, nullptr);
  InstallTextInput();
  EXPECT_EQ(Console.Mask & kConsoleTextInput, 0u);
  fake.SystemTable()->ConIn = conIn;
  InstallTextInput();
  EXPECT_EQ(Console.Mask & kConsoleTextInput, kConsoleTextInput);
}

TEST_F(ConsoleNotifyTest, AllFourWaitForConIn) {
  Install({{&EFI_DEVICE_PATH_PROTOCOL_GUID, &path_}, {&EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, &graphics_}});
  InstallTextInput();
  Install({{&EFI_CONSOLE_CONTROL_PROTOCOL_GUID, &control_}});
  EFI_SIMPLE_TEXT_INPUT_PROTOCOL* conIn = std::exchange(fake.SystemTable()->ConIn, nullptr);
  Install({{&EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID, &output_}});
  EXPECT_EQ(Console.Mask & kConsoleSetUpNeeds, kConsoleSetUpNeeds);
  EXPECT_FALSE(Console.Ready);
  fake.SystemTable()->ConIn = conIn;
  Install({{&EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL_GUID, &output_}});
  EXPECT_TRUE(Console.Ready);
}

// The board's console input and output are different handles. Moving the
// input to the output handle is right only when the output handle has a
// keyboard of its own; the table's checksum then covers the new handle.
TEST_F(ConsoleNotifyTest, ConsoleInStaysWhenTheOutputHandleHasNoTextInput) {
  EFI_SYSTEM_TABLE& system = *fake.SystemTable();
  const EFI_SYSTEM_TABLE before = system;
  InstallTextInput();
  EXPECT_EQ(Console.Mask & kConsoleTextInput, kConsoleTextInput);
  EXPECT_EQ(system.ConsoleInHandle, before.ConsoleInHandle);
  EXPECT_EQ(system.Hdr.CRC32, before.Hdr.CRC32);
}

TEST_F(ConsoleNotifyTest, ConsoleInMovesToAnOutputHandleWithTextInputAndTheChecksumFollows) {
  EFI_SYSTEM_TABLE& system = *fake.SystemTable();
  const EFI_HANDLE keyboard = system.ConsoleInHandle;
  constexpr UINT32 kStale = 0x5EA1ED;
  system.Hdr.CRC32 = kStale;
  EFI_HANDLE output = system.ConsoleOutHandle;
  ASSERT_NE(output, keyboard);
  ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&output, &EFI_SIMPLE_TEXT_INPUT_PROTOCOL_GUID, &input_),
            EFI_SUCCESS);
  EXPECT_EQ(system.ConsoleInHandle, output);
  EFI_SYSTEM_TABLE copy = system;
  copy.Hdr.CRC32 = 0;
  UINT32 expected = 0;
  ASSERT_GT(copy.Hdr.HeaderSize, 0u);
  ASSERT_EQ(fake.BootServices()->CalculateCrc32(&copy, copy.Hdr.HeaderSize, &expected), EFI_SUCCESS);
  EXPECT_EQ(system.Hdr.CRC32, expected);
  EXPECT_NE(system.Hdr.CRC32, kStale);
}

}  // namespace
