#include "update/network_switch.h"

#include <vector>

#include "frontend/message_box.h"
#include "platform/debug_port.h"
#include "platform/services.h"
#include "update/flash_tool.h"

namespace {

constexpr EFI_STRING_ID kTitle = 636;
constexpr EFI_STRING_ID kEnableQuestion = 637;

constexpr UINTN kStackOnByte = 0;
constexpr UINTN kStackSwitchSize = 8;
// The "Setup" bytes of the network stack: 438 holds 6 when the stack is
// on; 432 other than 1 also lets the update go on.
constexpr UINTN kSetupStackByte = 438;
constexpr UINT8 kSetupStackOn = 6;
constexpr UINTN kSetupStackGate = 432;
constexpr UINT8 kSetupGateClosed = 1;
constexpr UINT32 kSwitchAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kEnterUpdateAttributes = EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
// No setup variable of a board comes near this.
constexpr UINTN kVariableSizeLimit = 64 * 1024;

// A variable as stored: its bytes at their real size and its attributes.
// Only a variable that was read is ever written back.
struct StoredVariable {
  const CHAR16* Name;
  const EFI_GUID* Guid;
  std::vector<UINT8> Bytes;
  UINT32 Attributes = 0;
  bool Read = false;

  void Load() {
    UINTN size = 0;
    auto* name = const_cast<CHAR16*>(Name);
    if (RuntimeServices().GetVariable(name, Guid, nullptr, &size, nullptr) != EFI_BUFFER_TOO_SMALL ||
        size > kVariableSizeLimit) {
      return;
    }
    Bytes.resize(size);
    Read =
        !EFI_ERROR(RuntimeServices().GetVariable(name, Guid, &Attributes, &size, Bytes.data())) && size == Bytes.size();
  }
  bool Has(UINTN offset, UINT8 value) const { return Read && offset < Bytes.size() && Bytes[offset] == value; }
  EFI_STATUS Store() {
    return RuntimeServices().SetVariable(const_cast<CHAR16*>(Name), Guid, Attributes, Bytes.size(), Bytes.data());
  }
};

bool StackIsOn(const StoredVariable& stack, const StoredVariable& setup) {
  if (!stack.Has(kStackOnByte, 1)) return false;
  // A board without those "Setup" bytes has nothing there to switch.
  if (!setup.Read || setup.Bytes.size() <= kSetupStackByte) return true;
  return setup.Bytes[kSetupStackByte] == kSetupStackOn || setup.Bytes[kSetupStackGate] != kSetupGateClosed;
}

// Switches the stack on. The switch variable is the board's: when it is
// missing it is made with the board's attributes; "Setup" is changed only
// when it was read.
EFI_STATUS SwitchOn(StoredVariable& stack, StoredVariable& setup) {
  if (!stack.Read) {
    stack.Bytes.assign(kStackSwitchSize, 0);
    stack.Attributes = kSwitchAttributes;
  }
  stack.Bytes[kStackOnByte] = 1;
  EFI_STATUS status = stack.Store();
  if (!EFI_ERROR(status) && setup.Read && setup.Bytes.size() > kSetupStackByte) {
    setup.Bytes[kSetupStackByte] = kSetupStackOn;
    status = setup.Store();
  }
  if (EFI_ERROR(status)) return status;
  UINT8 enter = 1;
  return RuntimeServices().SetVariable(const_cast<CHAR16*>(u"EnterVimoUpdate"), &kEnterUpdateVarGuid,
                                       kEnterUpdateAttributes, sizeof(enter), &enter);
}

}  // namespace

UINTN CheckNetworkUpdateEnabled() {
  StoredVariable stack{.Name = u"NetworkStackVar", .Guid = &kNetworkStackVarGuid, .Bytes = {}};
  StoredVariable setup{.Name = u"Setup", .Guid = &kSetupVarGuid, .Bytes = {}};
  stack.Load();
  setup.Load();
  if (StackIsOn(stack, setup)) return 1;
  UINT8 answer = kMessageBoxRefused;
  if (EFI_ERROR(FlashToolAsk.ids(kTitle, kEnableQuestion, kMessageBoxYesNo, &answer)) ||
      answer != kMessageBoxConfirmed) {
    return 0;
  }
  if (EFI_ERROR(SwitchOn(stack, setup))) {
    DebugPortLine("update: the network stack switch was not stored");
    return 0;
  }
  RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
  return 0;
}
