// The post-state protocol: platform drivers ask whether a key requested
// setup or a boot flow, and end the POST key poll.
#include "boot/bootflow.h"
#include "boot/drive_security.h"
#include "boot/post_state.h"
#include "engine/firmware_services.h"
#include "platform/board/password_policy.h"
#include "platform/board/post_state.h"
#include "platform/owned.h"

namespace {

EFI_STATUS EFIAPI GetPostKeyState(UINT8* setupRequested, UINT32* bootFlowCode) {
  PollPostKeysHook(0, 0);
  if (setupRequested != nullptr) *setupRequested = PostFlow.EnterSetup;
  if (bootFlowCode != nullptr) *bootFlowCode = PostBootFlowCode;
  return PostFlow.EnterSetup == 0 && PostBootFlowCode == 0 ? EFI_NOT_READY : EFI_SUCCESS;
}

void EFIAPI StopPostKeyPollTimer() { CloseEventAndClear(&PostFlow.PostKeyPollTimer); }

void EFIAPI PollDriveSecurity() { PollHddSecurityProtocols(); }

constinit POST_STATE_PROTOCOL PostState = {
    .GetPostKeyState = GetPostKeyState,
    .StopPostKeyPollTimer = StopPostKeyPollTimer,
    .PollHddSecurityProtocols = PollDriveSecurity,
};

}  // namespace

void InstallPostStateProtocol() {
  EFI_HANDLE handle = nullptr;
  IgnoreStatus(
      BootServices().InstallProtocolInterface(&handle, &POST_STATE_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &PostState));
  BoardPasswordPolicy = LocateProtocolInterface<const BOARD_PASSWORD_POLICY>(BOARD_PASSWORD_POLICY_PROTOCOL_GUID);
}
