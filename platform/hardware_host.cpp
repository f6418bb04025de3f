// The hardware seam of the host build: every access goes to the model that
// the running test installed.
#include "platform/hardware_host.h"

#include <stdio.h>
#include <stdlib.h>

namespace {

// Borrowed and never deleted here, so the model has to stay alive until another one or nullptr
// replaces it.
HostMachine* installed_machine = nullptr;

// Looks the model up afresh on each access, so a change made by SetHostMachine counts from the
// next access on.
HostMachine& Machine() {
  if (installed_machine == nullptr) {
    fputs("hardware access without a host machine model\n", stderr);
    abort();
  }
  return *installed_machine;
}

}  // namespace

void SetHostMachine(HostMachine* machine) { installed_machine = machine; }

// The model answers port reads in 32 bits; the cast keeps the low byte, so an answer of 0x1234
// reads as 0x34.
UINT8 IoRead8(UINT16 port) { return static_cast<UINT8>(Machine().PortRead(port, 1)); }
void IoWrite8(UINT16 port, UINT8 value) { Machine().PortWrite(port, 1, value); }
UINT16 IoRead16(UINT16 port) { return static_cast<UINT16>(Machine().PortRead(port, 2)); }
void IoWrite16(UINT16 port, UINT16 value) { Machine().PortWrite(port, 2, value); }
UINT32 IoRead32(UINT16 port) { return Machine().PortRead(port, 4); }
void IoWrite32(UINT16 port, UINT32 value) { Machine().PortWrite(port, 4, value); }

UINT64 ReadMsr(UINT32 index) { return Machine().MsrRead(index); }
void WriteMsr(UINT32 index, UINT64 value) { Machine().MsrWrite(index, value); }

CpuidResult ReadCpuid(UINT32 leaf, UINT32 subleaf) { return Machine().Cpuid(leaf, subleaf); }

UINT8 PhysicalRead8(UINT64 address) { return Machine().MemoryRead(address); }
void PhysicalWrite8(UINT64 address, UINT8 value) { Machine().MemoryWrite(address, value); }

// Little-endian, byte by byte, as the bus would assemble it.
UINT32 PhysicalRead32(UINT64 address) {
  UINT32 value = 0;
  // Bytes 78, 56, 34, 12 at rising addresses give 0x12345678. Each byte is widened before the
  // shift, so that moving one by 24 bits stays unsigned.
  for (UINT32 i = 0; i < 4; ++i) value |= UINT32{Machine().MemoryRead(address + i)} << (8 * i);
  return value;
}

void PhysicalWrite32(UINT64 address, UINT32 value) {
  // The cast keeps the low byte after each shift, which stores the bytes in the order that
  // PhysicalRead32 expects.
  for (UINT32 i = 0; i < 4; ++i) Machine().MemoryWrite(address + i, static_cast<UINT8>(value >> (8 * i)));
}

UINT64 ReadTimeStampCounter() { return Machine().TimeStampCounter(); }
