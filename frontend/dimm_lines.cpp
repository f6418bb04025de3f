// The memory slots' lines of the dashboard: slot name, then the module's
// part name, size and speed, or "N/A" for an empty slot.
#include "engine/format.h"
#include "frontend/system_info.h"
#include "platform/board/dimm_info.h"
#include "platform/owned.h"

namespace {

constexpr UINTN kLineChars = 128;
constexpr const CHAR16* kSlotNames[] = {u"DIMM_A1", u"DIMM_B1"};

}  // namespace

void FormatDimmLine(UINT8 index, CHAR16** text) {
  if (text == nullptr || *text != nullptr || index >= std::size(kSlotNames)) return;
  PoolPtr<CHAR16> line = AllocateZeroed<CHAR16>(kLineChars);
  if (!line) return;
  const UINTN used = FormatString(line.Get(), kLineChars, u"\x1b[;37;m%s: \x1b[;45;m", kSlotNames[index]);
  auto* dimms = LocateProtocolInterface<DIMM_INFO_PROTOCOL>(DIMM_INFO_PROTOCOL_GUID);
  DimmRecord record{};
  if (dimms != nullptr && !EFI_ERROR(dimms->GetDimm(index, &record))) {
    record.PartName[kDimmPartNameChars - 1] = 0;  // the board's record may fill the field
    FormatString(line.Get() + used, kLineChars - used, u"%s %dMB %dMHz", record.PartName, record.SizeMb,
                 record.SpeedMhz);
  } else {
    FormatString(line.Get() + used, kLineChars - used, u"N/A");
  }
  *text = line.Release();
}
