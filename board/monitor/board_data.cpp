// The board data record and the processor name: the machine's real
// processor, its clock against the 100 MHz reference, and the memory from
// the firmware's memory map. The emulated machine has no memory clock of
// its own; the board reports the speed its modules would run at.
#include "platform/board/board_data.h"

#include "board/monitor/memory_map.h"
#include "board/monitor/monitor_services.h"
#include "board/monitor/processor.h"
#include "platform/board/processor_name.h"
#include "platform/services.h"

constinit BoardInformation BoardInfo{};

namespace {

constexpr UINT32 kReferenceTenthsMhz = 1000;
constexpr UINT32 kRatioScale = 1000;

constinit BOARD_DATA_PROTOCOL boardData{};
constinit ProcessorNameRecord nameRecord{};

EFI_STATUS EFIAPI GetNameRecord(PROCESSOR_NAME_PROTOCOL*, UINTN, ProcessorNameRecord** record) {
  if (record == nullptr) return EFI_INVALID_PARAMETER;
  *record = &nameRecord;
  return EFI_SUCCESS;
}

constinit PROCESSOR_NAME_PROTOCOL processorName = {GetNameRecord};

}  // namespace

void GatherBoardInformation() {
  ReadProcessorBrand(BoardInfo.brand);
  BoardInfo.processor_mhz = MeasureProcessorClockMhz();
  BoardInfo.memory_mb = ReadInstalledMemoryMb();
}

EFI_STATUS InstallBoardData() {
  boardData = {
      .ProcessorClockMhz = BoardInfo.processor_mhz,
      .ReferenceClockTenthsMhz = kReferenceTenthsMhz,
      // Clock over reference: MHz / 100 MHz, in thousandths.
      .ProcessorRatioThousandths = BoardInfo.processor_mhz * kRatioScale * 10 / kReferenceTenthsMhz,
      .MemoryClockMhz = kModuleSpeedMhz,
      .MemorySizeMb = static_cast<UINT32>(BoardInfo.memory_mb),
  };
  nameRecord.Name = BoardInfo.brand;
  EFI_HANDLE handle = nullptr;
  const EFI_STATUS status =
      BootServices().InstallProtocolInterface(&handle, &BOARD_DATA_PROTOCOL_GUID, EFI_NATIVE_INTERFACE, &boardData);
  if (EFI_ERROR(status)) return status;
  return BootServices().InstallProtocolInterface(&handle, &PROCESSOR_NAME_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &processorName);
}
