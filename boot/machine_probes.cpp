// Two probes of the machine that the front end asks: the processor model,
// and the kind of storage controller that a drive hangs off.
#include <algorithm>

#include "boot/pci_config.h"
#include "boot/post_services.h"
#include "platform/hardware.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kFamilyModelMask = 0xFF0FF0;
constexpr UINT32 kFamily17hModel08h = 0x800F80;

constexpr UINT32 kClassSataAhci = 0x0106;
constexpr UINT32 kClassNvmExpress = 0x0108;
// The chipset SATA functions behind the bridge at device 0, function 1.
constexpr UINT32 kBridgeSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022, 0x43BD1022};

}  // namespace

bool IsCpuFamily17hModel08h() {
  return (ReadCpuid(kExtendedSignatureLeaf).Eax & kFamilyModelMask) == kFamily17hModel08h;
}

bool ClassifyStorageController(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const std::optional<PciLocation> at = PciLocationOfPath(path);
  if (!at) return false;
  if (at->Device == 0 && at->Function == 1 &&
      std::ranges::count(kBridgeSataIds, ReadPciConfig32(*at, kPciIdOffset)) != 0) {
    return false;
  }
  // The class word is the upper half of the dword at 0x08 (offset 0x0A).
  const UINT32 classWord = ReadPciConfig32(*at, kPciClassOffset) >> 16;
  return classWord == kClassSataAhci || classWord == kClassNvmExpress;
}
