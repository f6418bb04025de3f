// The board's functions in the hook table: what the reference board adds to
// POST, boot and setup through the hooks.
#pragma once

#include "platform/uefi/base.h"

void HidePostPromptLine();
void ResetIfBoardRequested();
void SignalConInReadyGroup();
void DrawBoardPromptImage();
void NotifyBoardSetupEntry();
void CallBoardKeyPollProtocol(UINT64 event, UINT64 context);
void SetLegacyRegionReadWrite();
void DeleteLastBootVariable();
void RetryLegacyBootDevices();
void CallBoardAcpiProtocolBeforeBoot();
void NotifyBoardBeforeBoot();
void BootOsLoaderOnRequest();
void NotifyBoardAfterBoot();
void IncrementUpdateCount();
void MirrorTpmStateIntoSetup();
void MarkBbsPopupCalled();
void ClearExtendedCmosFlag();
void SendAtaSetFeaturesBeforeReset();
void SelectCpuPageFamily17Model00();
void SelectCpuPageFamily17Model10();
void InitCsmPolicyHook();
// At the session's end: the save notification goes with its event.
void EndCsmPolicyHook();

// Makes the shadow region 0xE0000-0xFFFFF readable and writable in DRAM
// (`unlock`), or puts the saved memory types back.
void SwitchLegacyRegionAccess(bool unlock);

// The processor page's variable, noted at session start on the packages
// that show it.
struct CpuPageSelection {
  bool Found;
  UINT32 VariableIndex;
};
extern constinit CpuPageSelection CpuPage;
