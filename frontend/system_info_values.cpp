// The numbered readings of the board: clocks and memory from the board data
// record, temperatures, voltages and fans from the hardware monitor, the
// memory supply from its voltage protocol.
#include "frontend/system_info.h"
#include "platform/board/board_data.h"
#include "platform/board/board_voltage.h"
#include "platform/board/hardware_monitor.h"
#include "platform/owned.h"

namespace {

enum class Reader { kTemperature, kVoltage, kFan };

// Ties a reading index to the monitor function that serves it and to the sensor passed to that
// function.
struct MonitorRow {
  UINT32 index;
  Reader reader;
  MonitorSensor sensor;
};

// Indices 16 to 19 all read the same sensor. No index occurs twice, so at most one row answers a
// request.
constexpr MonitorRow kMonitorRows[] = {
    {3, Reader::kVoltage, MonitorSensor::kProcessorCoreVoltage},
    {4, Reader::kTemperature, MonitorSensor::kProcessorTemperature},
    {5, Reader::kTemperature, MonitorSensor::kBoardTemperature},
    {11, Reader::kVoltage, MonitorSensor::kRail12v},
    {12, Reader::kVoltage, MonitorSensor::kRail5v},
    {13, Reader::kVoltage, MonitorSensor::kRail3v3},
    {14, Reader::kFan, MonitorSensor::kCpuFan},
    {15, Reader::kFan, MonitorSensor::kChassisFan},
    {16, Reader::kFan, MonitorSensor::kSpareFan},
    {17, Reader::kFan, MonitorSensor::kSpareFan},
    {18, Reader::kFan, MonitorSensor::kSpareFan},
    {19, Reader::kFan, MonitorSensor::kSpareFan},
};

// Board data fields by reading index.
constexpr UINT32 kProcessorClock = 0, kReferenceClock = 1, kProcessorRatio = 2, kMemoryClock = 7, kMemorySize = 10;
constexpr UINT32 kDramVoltage = 8;
constexpr INT32 kTenths = 10;

// GetSystemInfoValue passes only the five board data indices, so the default case stands for
// kMemorySize. A new index needs a case of its own, or it would return the memory size.
UINT64 BoardDataField(UINT32 index) {
  const auto* data = LocateProtocolInterface<BOARD_DATA_PROTOCOL>(BOARD_DATA_PROTOCOL_GUID);
  if (data == nullptr) return 0;
  switch (index) {
    case kProcessorClock:
      return data->ProcessorClockMhz;
    case kReferenceClock:
      return data->ReferenceClockTenthsMhz;
    case kProcessorRatio:
      return data->ProcessorRatioThousandths;
    case kMemoryClock:
      return data->MemoryClockMhz;
    default:
      return data->MemorySizeMb;
  }
}

UINT64 MonitorReading(const MonitorRow& row) {
  const auto* monitor = LocateProtocolInterface<HARDWARE_MONITOR_PROTOCOL>(HARDWARE_MONITOR_PROTOCOL_GUID);
  if (monitor == nullptr) return 0;
  // Picks one of three functions with the same signature; the pointer may be null, which is
  // checked before the call.
  const MonitorReader reader = row.reader == Reader::kTemperature ? monitor->ReadTemperature
                               : row.reader == Reader::kVoltage   ? monitor->ReadVoltage
                                                                  : monitor->ReadFanSpeed;
  INT32 value = 0;
  // A missing function and a failed read both give 0, which callers can't tell from a true reading
  // of 0.
  if (reader == nullptr || EFI_ERROR(reader(row.sensor, &value))) return 0;
  // Temperatures come in tenths; signed values keep their sign in 64 bits.
  if (row.reader == Reader::kTemperature) value /= kTenths;
  // Of 456 tenths 45 arrives here, and of -56 it is -5, because the division cuts towards zero.
  // Callers get the sign back by casting to INT64.
  return static_cast<UINT64>(static_cast<INT64>(value));
}

// The result is in millivolts, as Voltage expects, and 0 when the protocol is missing or fails.
UINT64 DramVoltage() {
  auto* voltage = LocateProtocolInterface<BOARD_VOLTAGE_PROTOCOL>(BOARD_DRAM_VOLTAGE_PROTOCOL_GUID);
  UINT64 millivolts = 0;
  if (voltage == nullptr || EFI_ERROR(voltage->GetVoltage(&millivolts))) return 0;
  return millivolts;
}

}  // namespace

// Fills *value with the reading for index. An unknown index, or a source that fails, still returns
// EFI_SUCCESS and leaves 0, so the status says nothing about whether a reading exists.
EFI_STATUS GetSystemInfoValue(UINT32 index, UINT64* value) {
  if (value == nullptr) return EFI_SUCCESS;
  *value = 0;
  switch (index) {
    case kProcessorClock:
    case kReferenceClock:
    case kProcessorRatio:
    case kMemoryClock:
    case kMemorySize:
      *value = BoardDataField(index);
      return EFI_SUCCESS;
    case kDramVoltage:
      *value = DramVoltage();
      return EFI_SUCCESS;
    default:
      break;
  }
  // Indices that are neither board data nor memory voltage are looked up here; without a matching
  // row the 0 from above stands.
  for (const MonitorRow& row : kMonitorRows) {
    if (row.index == index) *value = MonitorReading(row);
  }
  return EFI_SUCCESS;
}
