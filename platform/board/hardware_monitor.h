// The board's sensors: temperatures in tenths of a degree Celsius, voltages
// in millivolts and fan speeds in revolutions a minute, each read by the
// sensor's number. A sensor the board lacks answers EFI_NOT_FOUND.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID HARDWARE_MONITOR_PROTOCOL_GUID = {
    0x4F52A445, 0x7682, 0x45AB, {0xCE, 0xB2, 0x15, 0x2E, 0x0C, 0x2D, 0xB4, 0xE6}};

enum class MonitorSensor : UINT32 {
  kSpareFan = 0,
  kProcessorTemperature = 2401,
  kBoardTemperature = 2403,
  kCpuFan = 2405,
  kChassisFan = 2407,
  kProcessorCoreVoltage = 2409,
  kRail3v3 = 2411,
  kRail5v = 2413,
  kRail12v = 2415,
};

using MonitorReader = EFI_STATUS(EFIAPI*)(MonitorSensor sensor, INT32* value);

struct HARDWARE_MONITOR_PROTOCOL {
  MonitorReader ReadTemperature;  // tenths of a degree Celsius
  MonitorReader ReadVoltage;      // millivolts, signed
  MonitorReader ReadFanSpeed;     // revolutions a minute
};
