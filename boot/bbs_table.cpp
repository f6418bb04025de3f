#include "boot/bbs_table.h"

#include "boot/legacy_order.h"
#include "boot/option_names.h"
#include "platform/owned.h"

constinit EFI_LEGACY_BIOS_PROTOCOL* LegacyBios = nullptr;

namespace {

constexpr UINT32 kParagraphBytes = 16;

}  // namespace

void BbsTableView::SetPriority(UINTN index, UINT16 priority) {
  if (!Has(index)) return;
  __builtin_memcpy(bytes_.data() + index * kBbsEntrySize + kBbsPriorityOffset, &priority, sizeof(priority));
}

UINT32 BbsTableView::DescriptionAddress(UINTN index) const {
  const UINT32 segment = Read<UINT16>(index, kBbsDescSegmentOffset).value_or(0);
  return segment * kParagraphBytes + Read<UINT16>(index, kBbsDescOffsetOffset).value_or(0);
}

EFI_HANDLE BbsTableView::Handle(UINTN index) const {
  return reinterpret_cast<EFI_HANDLE>(Read<UINT64>(index, kBbsDeviceHandleOffset).value_or(0));
}

EFI_STATUS LocateLegacyBios() {
  if (LegacyBios != nullptr) return EFI_SUCCESS;
  void* interface = nullptr;
  const EFI_STATUS status = BootServices().LocateProtocol(&EFI_LEGACY_BIOS_PROTOCOL_GUID, nullptr, &interface);
  if (EFI_ERROR(status)) return status;
  LegacyBios = static_cast<EFI_LEGACY_BIOS_PROTOCOL*>(interface);
  return EFI_SUCCESS;
}

EFI_STATUS GetBbsTable(BbsTableView* table) {
  *table = {};
  EFI_STATUS status = LocateLegacyBios();
  if (EFI_ERROR(status)) return status;
  UINT16 hddCount = 0;
  void* hddInfo = nullptr;
  UINT16 bbsCount = 0;
  UINT8* bbs = nullptr;
  status = LegacyBios->GetBbsInfo(LegacyBios, &hddCount, &hddInfo, &bbsCount, &bbs);
  if (EFI_ERROR(status)) return status;
  const ByteSpan hdd(static_cast<const UINT8*>(hddInfo), hddInfo == nullptr ? 0 : hddCount * kHddInfoEntrySize);
  *table = BbsTableView(bbs, bbsCount, hdd);
  return EFI_SUCCESS;
}
