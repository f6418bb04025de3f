// The reference board's information and monitor services for the setup:
// board data and processor name, memory modules and profiles, voltages,
// sensors, the monitor chip's registers, and the fan variables. The
// emulated machine's processor and memory are real; its sensors, voltages
// and module details are simulated.
#pragma once

#include <span>

#include "board/monitor/processor.h"
#include "platform/uefi/base.h"

// What the board learned of the machine at its entry.
struct BoardInformation {
  char brand[kBrandChars + 1];
  UINT32 processor_mhz;
  UINT64 memory_mb;
};
extern constinit BoardInformation BoardInfo;

// The speed the emulated modules report, in MHz.
inline constexpr UINT32 kModuleSpeedMhz = 2400;

void GatherBoardInformation();
EFI_STATUS InstallBoardData();
EFI_STATUS InstallMemoryServices();
EFI_STATUS InstallBoardVoltages();
// Writes the board's fan defaults and calibration, and the user's fan and
// overclocking settings where none are stored yet.
EFI_STATUS WriteFanVariables();
// The protocols above, in order; the first failure after trying the rest.
EFI_STATUS InstallMonitorServices();
// The variables need the variable services, which the boot-device
// selection has: it writes them there, and reports on the debug port.
void WriteBoardFanVariables();
