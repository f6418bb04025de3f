// The compatibility-support (CSM) choice of setup kept consistent with
// secure boot: at the first save of a session the effective state follows
// the choice, or in automatic mode the secure-boot setting, and the default
// orders that were built without legacy devices are dropped when the CSM
// comes on.
#include "boot/board_hooks.h"
#include "boot/board_variables.h"
#include "engine/named_events.h"
#include "engine/variables.h"
#include "platform/board/setup_services.h"
#include "platform/owned.h"

namespace {

constexpr EFI_GUID kSecureBootSetupGuid = {
    0x7B59104A, 0xC00D, 0x4158, {0x87, 0xFF, 0xF0, 0x4D, 0x63, 0x96, 0xA9, 0x15}};

constexpr UINTN kSetupReadSize = 449;
constexpr UINTN kCsmChoiceOffset = 431;
constexpr UINTN kCsmStateOffset = 432;
constexpr UINT8 kCsmAutomatic = 0;
constexpr UINT8 kCsmEnabled = 1;
constexpr UINT8 kCsmDisabled = 2;
// Boot-device policy bytes 437-441 for automatic mode.
constexpr UINTN kPolicyOffset = 437;
constexpr UINT8 kAutomaticPolicy[] = {0, 5, 5, 2, 5};
constexpr UINT8 kSecureBootEnabled = 1;

struct CsmSession {
  UINT8 StateAtStart;
  bool Forced;
  ScopedEvent BeforeSave;
  void* Registration;
};
[[clang::no_destroy]] constinit CsmSession Csm = {};

std::span<UINT8> CachedVariable(SETUP_SERVICES_PROTOCOL& services, const CHAR16* name, const EFI_GUID& guid) {
  UINT8* buffer = nullptr;
  UINTN size = 0;
  if (EFI_ERROR(services.FindVariableCacheByName(name, &guid, &buffer, &size)) || buffer == nullptr) return {};
  return {buffer, size};
}

void ApplyCsmChoice(std::span<UINT8> setup, bool secureBoot) {
  const UINT8 choice = setup[kCsmChoiceOffset];
  if (choice != kCsmAutomatic) {
    setup[kCsmStateOffset] = choice;
    return;
  }
  setup[kCsmStateOffset] = secureBoot ? kCsmDisabled : kCsmEnabled;
  __builtin_memcpy(setup.data() + kPolicyOffset, kAutomaticPolicy, sizeof(kAutomaticPolicy));
  if (Csm.Forced) setup[kCsmStateOffset] = kCsmEnabled;
}

void EFIAPI SyncCsmSettingsOnSave(EFI_EVENT, void*) {
  Csm.BeforeSave.Reset();
  auto* services = LocateProtocolInterface<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr) return;
  const std::span<UINT8> setup = CachedVariable(*services, u"Setup", kBoardSetupGuid);
  if (setup.size() < kPolicyOffset + sizeof(kAutomaticPolicy)) return;
  const std::span<UINT8> secure = CachedVariable(*services, u"SecureBootSetup", kSecureBootSetupGuid);
  ApplyCsmChoice(setup, !secure.empty() && secure[0] == kSecureBootEnabled);
  // The default orders were made without legacy devices; they are built
  // again with them at the next POST.
  if (Csm.StateAtStart == kCsmDisabled && setup[kCsmStateOffset] == kCsmEnabled) {
    DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
    DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  }
}

UINT8 ReadCsmState() {
  UINT8 setup[kSetupReadSize] = {};
  UINTN size = sizeof(setup);
  if (EFI_ERROR(RuntimeServices().GetVariable(u"Setup", &kBoardSetupGuid, nullptr, &size, setup)) ||
      size <= kCsmStateOffset) {
    return kCsmEnabled;
  }
  return setup[kCsmStateOffset];
}

}  // namespace

void InitCsmPolicyHook() {
  DeleteVariable(u"VgaNotFoundFlag", kBoardSetupGuid);
  Csm.StateAtStart = ReadCsmState();
  Csm.Forced = VariableReadable(u"ForceCsmEnable", kBoardSetupGuid, 1);
  if (EFI_ERROR(BootServices().CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SyncCsmSettingsOnSave, nullptr,
                                           Csm.BeforeSave.OutParam()))) {
    return;
  }
  if (EFI_ERROR(
          BootServices().RegisterProtocolNotify(&kBeforeSaveEventGuid, Csm.BeforeSave.Get(), &Csm.Registration))) {
    Csm.BeforeSave.Reset();
  }
}

void EndCsmPolicyHook() {
  Csm.BeforeSave.Reset();
  Csm.Registration = nullptr;
}
