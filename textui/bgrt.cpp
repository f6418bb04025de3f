#include "textui/bgrt.h"

#include "engine/engine.h"
#include "engine/upcalls.h"
#include "platform/uefi/acpi_table.h"

constinit InstalledBgrt Bgrt{};

namespace {

constexpr UINT32 kBgrtSignature = 0x54524742;  // "BGRT"
constexpr UINT8 kOemId[6] = {'K', 'O', 'R', 'V', 'I', 'N'};
constexpr UINT8 kOemTableId[8] = {'V', ' ', 'T', ' ', 'L', ' ', 0, 0};
constexpr UINT32 kCreatorId = 0x204C5456;  // "VTL "

EFI_ACPI_TABLE_PROTOCOL* AcpiTables() {
  void* found = nullptr;
  if (EFI_ERROR(EngineServices.BootServices->LocateProtocol(&EFI_ACPI_TABLE_PROTOCOL_GUID, nullptr, &found))) {
    return nullptr;
  }
  return static_cast<EFI_ACPI_TABLE_PROTOCOL*>(found);
}

UINT8 ByteSum(const BgrtTable& table) {
  const auto* bytes = reinterpret_cast<const UINT8*>(&table);
  UINT8 sum = 0;
  for (UINTN i = 0; i < sizeof table; ++i) sum = static_cast<UINT8>(sum + bytes[i]);
  return sum;
}

}  // namespace

BgrtTable* BuildBgrtTable(const void* image, UINT32 x, UINT32 y, bool displayed) {
  auto* table = static_cast<BgrtTable*>(EngineAllocateZeroPool(sizeof(BgrtTable)));
  if (table == nullptr) return nullptr;
  table->Signature = kBgrtSignature;
  table->Length = sizeof(BgrtTable);
  table->Revision = 1;
  __builtin_memcpy(table->OemId, kOemId, sizeof kOemId);
  __builtin_memcpy(table->OemTableId, kOemTableId, sizeof kOemTableId);
  table->OemRevision = 1;
  table->CreatorId = kCreatorId;
  table->CreatorRevision = 1;
  table->Version = 1;
  table->Status = displayed ? kBgrtDisplayed : 0;
  table->ImageAddress = reinterpret_cast<UINTN>(image);
  table->ImageOffsetX = x;
  table->ImageOffsetY = y;
  table->Checksum = static_cast<UINT8>(0x100 - ByteSum(*table));
  return table;
}

void InstallBgrtTable(const void* image, UINT32 x, UINT32 y) {
  EFI_ACPI_TABLE_PROTOCOL* acpi = AcpiTables();
  if (acpi == nullptr) return;
  BgrtTable* table = BuildBgrtTable(image, x, y, true);
  if (table == nullptr) return;
  UINTN key = 0;
  if (EFI_ERROR(acpi->InstallAcpiTable(acpi, table, sizeof *table, &key))) {
    IgnoreStatus(FreePoolAndClear(&table));
    return;
  }
  IgnoreStatus(FreePoolAndClear(&Bgrt.Table));
  Bgrt = {table, key};
}

// The logo is gone from the screen: the operating system must not keep it.
void InvalidateBgrt() {
  BgrtTable* table = Bgrt.Table;
  if (table == nullptr || (table->Status & kBgrtDisplayed) == 0) return;
  EFI_ACPI_TABLE_PROTOCOL* acpi = AcpiTables();
  if (acpi == nullptr) return;
  table->Status = static_cast<UINT8>(table->Status & ~kBgrtDisplayed);
  ++table->Checksum;
  // The firmware keeps its own copy: the changed table replaces it.
  IgnoreStatus(acpi->UninstallAcpiTable(acpi, Bgrt.Key));
  if (EFI_ERROR(acpi->InstallAcpiTable(acpi, table, sizeof *table, &Bgrt.Key))) Bgrt.Key = 0;
}

void ReleaseBgrtTable() { IgnoreStatus(FreePoolAndClear(&Bgrt.Table)); }

void UninstallBgrtTable() {
  BgrtTable* table = Bgrt.Table;
  if (table == nullptr) return;
  EFI_ACPI_TABLE_PROTOCOL* acpi = AcpiTables();
  if (acpi == nullptr || EFI_ERROR(acpi->UninstallAcpiTable(acpi, Bgrt.Key))) return;
  void* image = reinterpret_cast<void*>(static_cast<UINTN>(table->ImageAddress));
  IgnoreStatus(FreePoolAndClear(&image));
  IgnoreStatus(FreePoolAndClear(&Bgrt.Table));
  Bgrt.Key = 0;
}
