// The board's protocols that only hear of moments: a reset request at POST,
// its own POST keys, setup entry, and the start and end of a UEFI boot.
// Without the protocol each function returns quietly.
#include "boot/board_hooks.h"
#include "platform/board/board_boot_notify.h"
#include "platform/board/board_key_poll.h"
#include "platform/board/board_os_loader.h"
#include "platform/board/board_reset_request.h"
#include "platform/owned.h"

namespace {

// Looked up at each note: a board driver that goes away between the notes
// leaves nothing dangling.
BOARD_BOOT_NOTIFY_PROTOCOL* LocateBoardBootNotify() {
  return LocateProtocolInterface<BOARD_BOOT_NOTIFY_PROTOCOL>(BOARD_BOOT_NOTIFY_PROTOCOL_GUID);
}

}  // namespace

void ResetIfBoardRequested() {
  auto* request = LocateProtocolInterface<BOARD_RESET_REQUEST>(BOARD_RESET_REQUEST_PROTOCOL_GUID);
  if (request == nullptr || request->Requested == 0) return;
  // Cleared first: the board keeps the record across the reset it asked for.
  request->Requested = 0;
  RuntimeServices().ResetSystem(static_cast<EFI_RESET_TYPE>(request->ResetType), EFI_SUCCESS, 0, nullptr);
}

void CallBoardKeyPollProtocol(UINT64, UINT64) {
  auto* poll = LocateProtocolInterface<BOARD_KEY_POLL_PROTOCOL>(BOARD_KEY_POLL_PROTOCOL_GUID);
  if (poll != nullptr) IgnoreStatus(poll->PollKeys(poll, 0));
}

void NotifyBoardSetupEntry() {
  auto* loader = LocateProtocolInterface<BOARD_OS_LOADER_PROTOCOL>(BOARD_OS_LOADER_PROTOCOL_GUID);
  if (loader != nullptr) IgnoreStatus(loader->NotifySetupEntry());
}

void NotifyBoardBeforeBoot() {
  if (BOARD_BOOT_NOTIFY_PROTOCOL* notify = LocateBoardBootNotify()) IgnoreStatus(notify->BeforeBoot());
}

void NotifyBoardAfterBoot() {
  if (BOARD_BOOT_NOTIFY_PROTOCOL* notify = LocateBoardBootNotify()) IgnoreStatus(notify->AfterBoot());
}
