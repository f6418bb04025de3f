// Handing POST to the driver: slot 1 of its post manager carries the
// machine from here to a boot option or into setup. When it returns (no
// option booted, or setup left without a reset) it is called again.
#include "board/bds/steps.h"
#include "platform/board/post_manager.h"
#include "platform/debug_port.h"
#include "platform/owned.h"

namespace {

constexpr UINTN kPauseMicroseconds = 500 * 1000;

}  // namespace

EFI_STATUS RunHandshakeLoop() {
  auto* postManager = LocateProtocolInterface<POST_MANAGER_PROTOCOL>(POST_MANAGER_PROTOCOL_GUID);
  if (postManager == nullptr) {
    DebugPortLine("board: post manager missing");
    return EFI_NOT_FOUND;
  }
  for (UINT64 round = 1;; ++round) {
    DebugPortWrite("board: handshake ");
    DebugPortHex(round);
    DebugPortLine("");
    const EFI_STATUS status = postManager->RunPostToBootFlow();
    DebugPortWrite("board: handshake returned ");
    DebugPortHex(StatusValue(status));
    DebugPortLine("");
    IgnoreStatus(BootServices().Stall(kPauseMicroseconds));
  }
}
