// The board's simulated sensors: temperatures that drift slowly around a
// plausible idle value, steady supply rails, and fan speeds that follow the
// duties the monitor chip gives the fans at those temperatures.
#include "board/monitor/sensors.h"

#include "board/monitor/monitor_chip.h"
#include "platform/board/hardware_monitor.h"
#include "platform/hardware.h"
#include "platform/services.h"

namespace {

// Idle temperatures in tenths of a degree, and how far they wander.
constexpr INT32 kProcessorIdle = 420;
constexpr INT32 kBoardIdle = 330;
constexpr INT32 kWander = 16;
// About a second of a 2-4 GHz counter.
constexpr UINT32 kCounterShift = 31;
constexpr INT32 kTenths = 10;

struct Rail {
  MonitorSensor sensor;
  INT32 millivolts;
};
constexpr Rail kRails[] = {
    {MonitorSensor::kProcessorCoreVoltage, 1212},
    {MonitorSensor::kRail3v3, 3312},
    {MonitorSensor::kRail5v, 5040},
    {MonitorSensor::kRail12v, 12096},
};

// A triangle wave of the time-stamp counter: up kWander tenths, then down.
INT32 Drift() {
  const INT32 step = static_cast<INT32>((ReadTimeStampCounter() >> kCounterShift) % (2 * kWander));
  return step < kWander ? step : 2 * kWander - step;
}

INT32 TenthsOf(MonitorSensor sensor) {
  return (sensor == MonitorSensor::kProcessorTemperature ? kProcessorIdle : kBoardIdle) + Drift();
}

EFI_STATUS EFIAPI ReadTemperature(MonitorSensor sensor, INT32* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  if (sensor != MonitorSensor::kProcessorTemperature && sensor != MonitorSensor::kBoardTemperature) {
    return EFI_NOT_FOUND;
  }
  *value = TenthsOf(sensor);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ReadVoltage(MonitorSensor sensor, INT32* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  for (const Rail& rail : kRails) {
    if (rail.sensor == sensor) {
      *value = rail.millivolts;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

// The CPU fan cools the processor, the chassis fan follows the board.
EFI_STATUS EFIAPI ReadFanSpeed(MonitorSensor sensor, INT32* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  UINT32 fan = 0;
  MonitorSensor source = MonitorSensor::kProcessorTemperature;
  if (sensor == MonitorSensor::kCpuFan) {
    fan = 1;
  } else if (sensor == MonitorSensor::kChassisFan) {
    fan = 2;
    source = MonitorSensor::kBoardTemperature;
  } else {
    return EFI_NOT_FOUND;
  }
  *value = static_cast<INT32>(FanSpeedAtDuty(fan, FanDutyAt(fan, TenthsOf(source) / kTenths)));
  return EFI_SUCCESS;
}

constinit HARDWARE_MONITOR_PROTOCOL monitor = {ReadTemperature, ReadVoltage, ReadFanSpeed};

}  // namespace

EFI_STATUS InstallBoardSensors() {
  EFI_HANDLE handle = nullptr;
  return BootServices().InstallProtocolInterface(&handle, &HARDWARE_MONITOR_PROTOCOL_GUID, EFI_NATIVE_INTERFACE,
                                                 &monitor);
}
