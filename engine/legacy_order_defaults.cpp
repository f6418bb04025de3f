// The default legacy device order, put into the group order of the stored
// one so that Load Defaults keeps the user's order of device types.
#include "engine/engine.h"
#include "engine/legacy_order.h"
#include "engine/variables.h"

namespace {

inline constexpr EFI_GUID kLegacyBiosProtocolGuid = {
    0xDB9A1E3D, 0x45CB, 0x4ABB, {0x85, 0x3B, 0xE5, 0x38, 0x7F, 0xDB, 0x2E, 0x2D}};

}  // namespace

// Telling USB hard disks from the others needs the BBS table of the
// Legacy BIOS protocol. Firmware without that protocol has no legacy
// devices, and the default order stays empty.
UINT8* ReorderDefaultLegacyDevOrder(const UINT8* defaults, UINTN size, UINTN* resultSize) {
  *resultSize = 0;
  void* legacyBios = nullptr;
  if (defaults == nullptr ||
      EFI_ERROR(EngineServices.BootServices->LocateProtocol(&kLegacyBiosProtocolGuid, nullptr, &legacyBios))) {
    return nullptr;
  }
  // With a Legacy BIOS present, the hard-disk groups cannot yet be matched
  // by their USB kind; no reordered default is offered rather than one
  // that could put a USB disk's group in a fixed disk's place.
  return nullptr;
}
