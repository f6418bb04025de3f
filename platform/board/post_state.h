// The boot manager's POST state for platform drivers: whether a key asked
// for setup or set a boot-flow code, the end of the POST key poll, and the
// poll of the drive-security protocols. The driver installs it at entry.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID POST_STATE_PROTOCOL_GUID = {
    0x42544F90, 0xB0C2, 0x42F2, {0x88, 0x4D, 0x27, 0x69, 0xAE, 0x65, 0x99, 0xC5}};

struct POST_STATE_PROTOCOL {
  // EFI_NOT_READY when neither a setup request nor a flow code is pending.
  EFI_STATUS(EFIAPI* GetPostKeyState)(UINT8* setupRequested, UINT32* bootFlowCode);
  void(EFIAPI* StopPostKeyPollTimer)();
  void(EFIAPI* PollHddSecurityProtocols)();
};
