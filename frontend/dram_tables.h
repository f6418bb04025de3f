// The tables behind the DRAM and voltage readouts of the tuning pages: for
// each question, where its current value lies in the memory controller
// (mode 1: PCI express configuration space or the indirect termination
// registers; modes 2-4: the system-management network) or which voltage
// protocol reports it.
#pragma once

#include <span>

#include "platform/uefi/base.h"

struct DramRegisterRow {
  UINT16 question;
  UINT32 reg;  // by table: a configuration offset, an index, an offset
  UINT32 mask;
  UINT32 shift;  // kNoShift: the value is not shifted
};
inline constexpr UINT32 kNoShift = 0xFFFFFFFF;

struct VoltageRow {
  UINT16 key;
  UINT16 question;
  const EFI_GUID* protocol;
};

std::span<const DramRegisterRow> Mode1TimingRows();
std::span<const DramRegisterRow> Mode1TerminationRows();
std::span<const DramRegisterRow> NetworkTimingRows();
std::span<const VoltageRow> VoltageRows();
// The resistance text of a termination setting, "    0" for an unknown one.
const CHAR16* TerminationOhms(UINT16 question, UINT32 value);
