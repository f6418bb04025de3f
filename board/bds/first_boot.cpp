// The board's values for a first boot: what a board leaves in its NVRAM
// when it leaves the factory. Each is written only while it is missing, so
// that what the user saved stays.
#include <array>

#include "board/bds/steps.h"
#include "board/bds/variables.h"
#include "platform/debug_port.h"

namespace {

constexpr EFI_GUID kPasswordRecordGuid = {0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr EFI_GUID kBoardItemControlGuid = {
    0x0024FD50, 0x3BC1, 0x436C, {0xBD, 0xDD, 0x2C, 0x92, 0x51, 0x5C, 0x12, 0x85}};
constexpr EFI_GUID kNetworkStackGuid = {0xD1405D16, 0x7AFC, 0x4695, {0xBB, 0x12, 0x41, 0x45, 0x9D, 0x36, 0x95, 0xA2}};

constexpr UINT8 kBootTimeoutSeconds[] = {3, 0};
// No password installed; the last byte chooses the logo at the display's
// native resolution (which also turns the quiet boot on).
constexpr UINTN kPasswordRecordSize = 81;
constexpr UINTN kLogoModeByte = 80;
constexpr UINT8 kScaledLogo = 2;
// Byte 1 not 0 lets F8 open the boot menu from the dashboard; byte 7 not 0
// keeps the setup prompt under the logo.
constexpr UINTN kBoardItemControlSize = 29;
constexpr UINTN kBootMenuKeyByte = 1;
constexpr UINTN kKeepPromptByte = 7;
// Byte 24 not 0 offers the update from the internet.
constexpr UINTN kInternetUpdateByte = 24;
// Byte 0 of the network stack switch: 1 connects the firmware's IPv4 stack
// to the cards. The board leaves the factory with it on.
constexpr std::array<UINT8, 8> kNetworkStackOn = {1, 0, 0, 0, 0, 0, 0, 0};
// Not for the operating system: boot services only.
constexpr UINT32 kSetupOnlyAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;

struct FirstBootValue {
  const CHAR16* Name;
  const EFI_GUID& Guid;
  std::span<const UINT8> Bytes;
  UINT32 Attributes;
};

constexpr std::array<UINT8, kPasswordRecordSize> PasswordRecord() {
  std::array<UINT8, kPasswordRecordSize> record{};
  record[kLogoModeByte] = kScaledLogo;
  return record;
}
constexpr std::array<UINT8, kBoardItemControlSize> BoardItemControl() {
  std::array<UINT8, kBoardItemControlSize> control{};
  control[kBootMenuKeyByte] = 1;
  control[kKeepPromptByte] = 1;
  control[kInternetUpdateByte] = 1;
  return control;
}
constexpr auto kPasswordRecord = PasswordRecord();
constexpr auto kBoardItemControl = BoardItemControl();

}  // namespace

void WriteFirstBootValues() {
  const FirstBootValue values[] = {
      {u"Timeout", EFI_GLOBAL_VARIABLE, kBootTimeoutSeconds, kBootVariableAttributes},
      {u"VTLQDMSetup", kPasswordRecordGuid, kPasswordRecord, kSetupOnlyAttributes},
      {u"SIBoardItemControl", kBoardItemControlGuid, kBoardItemControl, kBootVariableAttributes},
      {u"NetworkStackVar", kNetworkStackGuid, kNetworkStackOn, kBootVariableAttributes},
  };
  for (const FirstBootValue& value : values) {
    if (ReadVariable(value.Name, value.Guid)) continue;
    if (EFI_ERROR(WriteVariable(value.Name, value.Guid, value.Bytes, value.Attributes))) {
      DebugPortLine("board: a first-boot value was not written");
    }
  }
  DebugPortLine("board: first-boot values set");
}
