#include "board/monitor/monitor_services.h"

#include "board/monitor/monitor_chip.h"
#include "board/monitor/sensors.h"
#include "platform/debug_port.h"

namespace {

// Each failing step names itself on the debug port.
EFI_STATUS Step(EFI_STATUS sofar, const char* what, EFI_STATUS status) {
  if (EFI_ERROR(status)) {
    DebugPortWrite("board: ");
    DebugPortWrite(what);
    DebugPortWrite(" failed ");
    DebugPortHex(static_cast<UINT64>(status));
    DebugPortLine("");
  }
  return EFI_ERROR(sofar) ? sofar : status;
}

}  // namespace

void WriteBoardFanVariables() {
  if (!EFI_ERROR(Step(EFI_SUCCESS, "fan variables", WriteFanVariables()))) DebugPortLine("board: fan variables");
}

EFI_STATUS InstallMonitorServices() {
  GatherBoardInformation();
  EFI_STATUS status = Step(EFI_SUCCESS, "board data", InstallBoardData());
  status = Step(status, "memory services", InstallMemoryServices());
  status = Step(status, "voltages", InstallBoardVoltages());
  status = Step(status, "sensors", InstallBoardSensors());
  status = Step(status, "monitor registers", InstallMonitorRegisters());
  DebugPortWrite("board: monitor services, processor \"");
  DebugPortWrite(BoardInfo.brand);
  DebugPortWrite("\", MHz ");
  DebugPortHex(BoardInfo.processor_mhz);
  DebugPortWrite(", memory MB ");
  DebugPortHex(BoardInfo.memory_mb);
  DebugPortLine(EFI_ERROR(status) ? ", incomplete" : "");
  return status;
}
