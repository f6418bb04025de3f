// The board's voltage rails, one protocol each, at steady simulated values.
#include "board/monitor/monitor_services.h"
#include "platform/board/board_voltage.h"
#include "platform/services.h"

namespace {

template <UINT64 Millivolts>
EFI_STATUS EFIAPI Report(UINT64* millivolts) {
  if (millivolts == nullptr) return EFI_INVALID_PARAMETER;
  *millivolts = Millivolts;
  return EFI_SUCCESS;
}

struct RailProtocol {
  const EFI_GUID* guid;
  BOARD_VOLTAGE_PROTOCOL protocol;
};

constinit RailProtocol rails[] = {
    {&BOARD_CORE_VOLTAGE_PROTOCOL_GUID, {Report<1212>}},       {&BOARD_SOC_VOLTAGE_PROTOCOL_GUID, {Report<1100>}},
    {&BOARD_DRAM_VOLTAGE_PROTOCOL_GUID, {Report<1200>}},       {&BOARD_PHY_VOLTAGE_PROTOCOL_GUID, {Report<900>}},
    {&BOARD_DRAM_PUMP_VOLTAGE_PROTOCOL_GUID, {Report<2500>}},  {&BOARD_PLL_VOLTAGE_PROTOCOL_GUID, {Report<1800>}},
    {&BOARD_TERMINATION_VOLTAGE_PROTOCOL_GUID, {Report<600>}},
};

}  // namespace

EFI_STATUS InstallBoardVoltages() {
  EFI_HANDLE handle = nullptr;
  for (RailProtocol& rail : rails) {
    const EFI_STATUS status =
        BootServices().InstallProtocolInterface(&handle, rail.guid, EFI_NATIVE_INTERFACE, &rail.protocol);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}
