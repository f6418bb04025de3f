// The state of POST that the POST-to-boot handshake owns, shared with the
// key poll, the boot-flow rows, the passwords and the setup run. Plain
// bytes and words: timer notifications set them while the handshake's wait
// loop reads them, and neither side holds one across a pass.
#pragma once

#include "platform/uefi/base.h"

// Access levels that the password prompt finds.
enum class AccessLevel : UINT32 {
  None = 0,
  User = 1,        // the first password: booting, but no setup
  Supervisor = 2,  // the second password, or none required
};

struct PostFlowState {
  UINT64 HandshakeNesting;  // active calls of PostManagerHandshake
  UINT8 EnterSetup;         // setup is to be entered
  UINT8 SetupOnly;          // enter setup again after each session instead of booting
  UINT8 SetupSessionActive;
  UINT8 PostManagerReady;  // the POST message services answer only while set
  UINT8 BootMenuMessageShown;
  AccessLevel SystemAccess;
  UINT64 HotKeyOptionNumber;  // the option of the last hot key; all ones: none
  EFI_EVENT PostKeyPollTimer;
  UINT16 BootFlowStartPage;  // the page that setup opens first, for a flow that names one
  UINT8 ConsolesConnected;   // the board has joined the keyboards to the console (handshake start)
  UINT8 PostChecksDeferred;  // the POST password checks wait for the consoles
};
extern constinit PostFlowState PostFlow;

// Boot-flow codes that POST itself sets.
inline constexpr UINT32 kBootFlowNormal = 0;
inline constexpr UINT32 kBootFlowSetupRequested = 4;
inline constexpr UINT32 kBootFlowBootMenu = 6;
inline constexpr UINT32 kBootFlowHotKey = 0xA;
inline constexpr UINT32 kBootFlowOemKey = 0x1005;
inline constexpr UINT32 kBootFlowFirmwareUpdate = 0xA001;
inline constexpr UINT64 kNoHotKeyOption = ~UINT64{0};

// Starts the periodic POST key poll (console start-up calls it); the first
// poll runs at once. Does nothing while the timer exists.
void StartPostKeyPollTimer();

// The POST password checks run at console start, when the console-in
// splitter exists but the keyboards have not yet joined it: a prompt there
// could never be answered. Until the handshake starts, a check calls this,
// which remembers it and answers true; the check then does nothing.
bool DeferUntilConsolesConnected();
// Called by the handshake once the board has connected the consoles: runs
// the POST password checks that were put off, once.
void RunDeferredPostChecks();

// "BootFlow", 0 when missing or shorter than its 4 bytes; a non-zero
// "TPMBootFlow" takes its place.
UINT32 ReadEffectiveBootFlow();
UINT32 ReadBootFlowVariable();
void WriteBootFlowVariable(UINT32 code);
