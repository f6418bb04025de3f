// The one seam to the machine below the firmware tables: I/O ports,
// model-specific registers, CPUID, physical memory and the time-stamp
// counter. The firmware build reaches the hardware; the host build reaches a
// model that tests set and read (tests/firmware/hardware_model.h).
#pragma once

#include "platform/uefi/base.h"

struct CpuidResult {
  UINT32 Eax;
  UINT32 Ebx;
  UINT32 Ecx;
  UINT32 Edx;
};

UINT8 IoRead8(UINT16 port);
void IoWrite8(UINT16 port, UINT8 value);
UINT16 IoRead16(UINT16 port);
void IoWrite16(UINT16 port, UINT16 value);
UINT32 IoRead32(UINT16 port);
void IoWrite32(UINT16 port, UINT32 value);

UINT64 ReadMsr(UINT32 index);
void WriteMsr(UINT32 index, UINT64 value);

CpuidResult ReadCpuid(UINT32 leaf, UINT32 subleaf = 0);

UINT8 PhysicalRead8(UINT64 address);
void PhysicalWrite8(UINT64 address, UINT8 value);
UINT32 PhysicalRead32(UINT64 address);
void PhysicalWrite32(UINT64 address, UINT32 value);

UINT64 ReadTimeStampCounter();
