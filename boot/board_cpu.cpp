// The processor pages of setup that only some packages show: the board
// notes the processor page's variable when the package is one of them.
#include "boot/board_hooks.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "platform/hardware.h"

namespace {

constexpr UINT32 kExtendedSignatureLeaf = 0x80000001;
constexpr UINT32 kFamilyModelMask = 0x0FFF0F00;
constexpr UINT32 kFamily17Model00 = 0x00800F00;
constexpr UINT32 kFamily17Model10 = 0x00810F00;
constexpr UINT32 kPackageTypeMask = 0xF0000000;
constexpr UINT32 kPackageType2 = 0x20000000;
constexpr EFI_GUID kCpuPageVariableGuid = {
    0x3A997502, 0x647A, 0x4C82, {0x99, 0x8E, 0x52, 0xEF, 0x94, 0x86, 0xA2, 0x47}};

void SelectCpuPage(UINT32 familyModel) {
  const CpuidResult id = ReadCpuid(kExtendedSignatureLeaf);
  if ((id.Eax & kFamilyModelMask) != familyModel || (id.Ebx & kPackageTypeMask) != kPackageType2) return;
  for (UINT32 index = 0; index < VariableCount(); ++index) {
    const VariableRecord* record = VariableRecordAt(index);
    if (record == nullptr || record->Guid != kCpuPageVariableGuid) continue;
    CpuPage = {.Found = true, .VariableIndex = index};
    return;
  }
}

}  // namespace

constinit CpuPageSelection CpuPage = {};

void SelectCpuPageFamily17Model00() { SelectCpuPage(kFamily17Model00); }
void SelectCpuPageFamily17Model10() { SelectCpuPage(kFamily17Model10); }
