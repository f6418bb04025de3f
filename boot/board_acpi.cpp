// The board's hand-over of the ACPI and SMBIOS entry points before a UEFI
// boot, and the clearing of the low-memory region the board used for them
// before a legacy boot, which needs the shadow region made writable.
#include "boot/board_hooks.h"
#include "boot/board_variables.h"
#include "engine/firmware_services.h"
#include "platform/board/board_acpi_table.h"
#include "platform/bytes.h"
#include "platform/hardware.h"
#include "platform/owned.h"

namespace {

constexpr EFI_GUID kAcpi20TableGuid = {0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
constexpr EFI_GUID kAcpi10TableGuid = {0xEB9D2D30, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSmbiosTableGuid = {0xEB9D2D31, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr UINT64 kTableAlignment = 16;
constexpr UINT64 kRsdpSize = 36;
constexpr UINT64 kSmbiosEntrySize = 31;
constexpr char kBoardSignature[] = "IFE$";  // with its NUL: 5 bytes

constexpr UINTN kCsmStateOffset = 432;
constexpr UINT8 kCsmEnabled = 1;

// SYSCFG bits 18 and 19 let the fixed-range MTRRs steer reads and writes of
// 0xE0000-0xFFFFF to DRAM instead of the ROM.
constexpr UINT32 kSyscfgMsr = 0xC0010010;
constexpr UINT64 kSyscfgFixedDramBits = 0xC0000;
constexpr UINT32 kFixedRangeMtrrs[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr UINT64 kAllPagesReadWriteDram = 0x1818181818181818;

// Where the board put the RSDP for this boot attempt; empty when it did not.
constinit BoardLegacyRegion LegacyRegion = {};
constinit UINT64 SavedFixedMtrrs[std::size(kFixedRangeMtrrs)] = {};

EFI_STATUS HandTablesToBoard() {
  LegacyRegion = {};
  const void* rsdp = FindConfigurationTable(kAcpi20TableGuid);
  if (rsdp == nullptr) rsdp = FindConfigurationTable(kAcpi10TableGuid);
  if (rsdp == nullptr) return EFI_NOT_FOUND;
  void* interface = nullptr;
  const EFI_STATUS located = BootServices().LocateProtocol(&BOARD_ACPI_TABLE_PROTOCOL_GUID, nullptr, &interface);
  if (EFI_ERROR(located)) return located;
  auto* board = static_cast<BOARD_ACPI_TABLE_PROTOCOL*>(interface);
  // The board leaves this mark when it has placed the tables itself.
  if (VariableReadable(u"Exitflag", BOARD_ACPI_TABLE_PROTOCOL_GUID, 1)) return EFI_SUCCESS;
  IgnoreStatus(board->PlaceTable(rsdp, kTableAlignment, kRsdpSize, &LegacyRegion));
  EFI_STATUS status = board->PlaceTable(kBoardSignature, kTableAlignment, sizeof(kBoardSignature), nullptr);
  if (const void* smbios = FindConfigurationTable(kSmbiosTableGuid)) {
    status = board->PlaceTable(smbios, kTableAlignment, kSmbiosEntrySize, nullptr);
  }
  return status;
}

bool CsmEnabledInSetup() {
  UINTN size = 0;
  PoolPtr<UINT8> setup(static_cast<UINT8*>(GetVariableAlloc(u"Setup", kBoardSetupGuid, nullptr, &size)));
  return ReadAt<UINT8>(ByteSpan(setup.Get(), setup ? size : 0), kCsmStateOffset) == kCsmEnabled;
}

}  // namespace

void CallBoardAcpiProtocolBeforeBoot() { IgnoreStatus(HandTablesToBoard()); }

void SwitchLegacyRegionAccess(bool unlock) {
  const UINT64 syscfg = ReadMsr(kSyscfgMsr);
  WriteMsr(kSyscfgMsr, syscfg | kSyscfgFixedDramBits);
  for (UINTN i = 0; i < std::size(kFixedRangeMtrrs); ++i) {
    if (unlock) {
      SavedFixedMtrrs[i] = ReadMsr(kFixedRangeMtrrs[i]);
      WriteMsr(kFixedRangeMtrrs[i], kAllPagesReadWriteDram);
    } else {
      WriteMsr(kFixedRangeMtrrs[i], SavedFixedMtrrs[i]);
    }
  }
  WriteMsr(kSyscfgMsr, syscfg);
}

void SetLegacyRegionReadWrite() {
  if (LegacyRegion.Address == 0 || LegacyRegion.Size == 0 || !CsmEnabledInSetup()) return;
  SwitchLegacyRegionAccess(true);
  for (UINT64 i = 0; i < LegacyRegion.Size; ++i) PhysicalWrite8(LegacyRegion.Address + i, 0);
  SwitchLegacyRegionAccess(false);
}
