// The POST state, the "BootFlow" variable and the POST start-up defaults.
#include "boot/post_state.h"

#include "boot/bootflow.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "textui/boot_upcalls.h"
#include "textui/screen.h"

constinit UINT32 PostBootFlowCode = kBootFlowNormal;
constinit PostFlowState PostFlow = {
    .HandshakeNesting = 0,
    .EnterSetup = 0,
    .SetupOnly = 0,
    .SetupSessionActive = 0,
    .PostManagerReady = 1,
    .BootMenuMessageShown = 0,
    .SystemAccess = AccessLevel::None,
    .HotKeyOptionNumber = kNoHotKeyOption,
    .PostKeyPollTimer = nullptr,
    .BootFlowStartPage = 0,
    .ConsolesConnected = 0,
    .PostChecksDeferred = 0,
};

namespace {

constexpr EFI_GUID kTpmBootFlowGuid = {0xB6460A49, 0x0AC1, 0x484F, {0xAE, 0x58, 0xF1, 0x6E, 0xB2, 0x39, 0xDB, 0x3D}};
constexpr UINT64 kPostKeyPollPeriod = 5'000'000;  // 0.5 s in 100 ns units
constexpr UINT64 kOsIndicationsBootToFirmwareUi = 0x1;
constexpr UINT32 kNonVolatileAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr UINT32 kVolatileAttributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// A UINT32 variable; 0 when missing or shorter than 4 bytes.
UINT32 ReadCode(const CHAR16* name, const EFI_GUID& guid) {
  UINTN size = 0;
  PoolPtr<UINT8> data(static_cast<UINT8*>(GetVariableAlloc(name, guid, nullptr, &size)));
  return ReadAt<UINT32>(ByteSpan(data.Get(), data ? size : 0), 0).value_or(0);
}

void EFIAPI PollKeysOnTimer(EFI_EVENT, void*) { PollPostKeysHook(0, 0); }

}  // namespace

UINT32 ReadBootFlowVariable() { return ReadCode(u"BootFlow", kBootFlowVariableGuid); }

UINT32 ReadEffectiveBootFlow() {
  const UINT32 tpm = ReadCode(u"TPMBootFlow", kTpmBootFlowGuid);
  return tpm != 0 ? tpm : ReadBootFlowVariable();
}

void WriteBootFlowVariable(UINT32 code) {
  IgnoreStatus(RuntimeServices().SetVariable(u"BootFlow", &kBootFlowVariableGuid, EFI_VARIABLE_BOOTSERVICE_ACCESS,
                                             sizeof(code), &code));
}

void StartPostKeyPollTimer() {
  if (PostFlow.PostKeyPollTimer != nullptr) return;
  if (EFI_ERROR(CreateTimerEvent(&PostFlow.PostKeyPollTimer, PollKeysOnTimer, nullptr, TimerPeriodic,
                                 kPostKeyPollPeriod, TPL_CALLBACK))) {
    return;
  }
  IgnoreStatus(BootServices().SignalEvent(PostFlow.PostKeyPollTimer));
}

EFI_STATUS UpdateOsIndications() {
  UINT64 supported = kOsIndicationsBootToFirmwareUi;
  EFI_STATUS status = RuntimeServices().SetVariable(u"OsIndicationsSupported", &EFI_GLOBAL_VARIABLE,
                                                    kVolatileAttributes, sizeof(supported), &supported);
  if (EFI_ERROR(status)) return status;
  UINT64 indications = 0;
  UINT32 attributes = 0;
  UINTN size = sizeof(indications);
  status = RuntimeServices().GetVariable(u"OsIndications", &EFI_GLOBAL_VARIABLE, &attributes, &size, &indications);
  if (EFI_ERROR(status)) {
    indications = 0;
    return RuntimeServices().SetVariable(u"OsIndications", &EFI_GLOBAL_VARIABLE, kNonVolatileAttributes,
                                         sizeof(indications), &indications);
  }
  if ((indications & kOsIndicationsBootToFirmwareUi) == 0) return EFI_SUCCESS;
  // Cleared at once, so that only this boot opens setup.
  WriteBootFlowVariable(kBootFlowSetupRequested);
  indications &= ~kOsIndicationsBootToFirmwareUi;
  return RuntimeServices().SetVariable(u"OsIndications", &EFI_GLOBAL_VARIABLE, attributes, size, &indications);
}

void InitPostScreenDefaults() {
  ResetPostMessageArea();
  IgnoreStatus(UpdateOsIndications());
}

// Nothing arms a boot-wait timer of its own: the handshake's wait timer is
// closed by the handshake. Kept as the first function of the hook.
void CancelBootWaitTimer() {}

bool DeferUntilConsolesConnected() {
  if (PostFlow.ConsolesConnected != 0) return false;
  PostFlow.PostChecksDeferred = 1;
  return true;
}

void RunDeferredPostChecks() {
  PostFlow.ConsolesConnected = 1;
  if (PostFlow.PostChecksDeferred == 0) return;
  PostFlow.PostChecksDeferred = 0;
  // An accepted password leaves a cleared screen behind.
  if (PostPasswordCheckHook() != 0) RedrawPostScreen();
}

bool PostManagerIsReady() { return PostFlow.PostManagerReady != 0; }
