// The real side of the hardware seam: port and MSR instructions, CPUID, the
// time-stamp counter and physical memory. Boot services run with identity
// mapping, so a physical address is also the pointer to it; volatile access
// keeps each read and write as the device sees it.
#include "platform/hardware.h"

UINT8 IoRead8(UINT16 port) {
  UINT8 value;
  __asm__ volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void IoWrite8(UINT16 port, UINT8 value) { __asm__ volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }

UINT16 IoRead16(UINT16 port) {
  UINT16 value;
  __asm__ volatile("inw %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void IoWrite16(UINT16 port, UINT16 value) { __asm__ volatile("outw %0, %1" : : "a"(value), "Nd"(port)); }

UINT32 IoRead32(UINT16 port) {
  UINT32 value;
  __asm__ volatile("inl %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void IoWrite32(UINT16 port, UINT32 value) { __asm__ volatile("outl %0, %1" : : "a"(value), "Nd"(port)); }

UINT64 ReadMsr(UINT32 index) {
  UINT32 low;
  UINT32 high;
  __asm__ volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return (static_cast<UINT64>(high) << 32) | low;
}

void WriteMsr(UINT32 index, UINT64 value) {
  __asm__ volatile("wrmsr" : : "c"(index), "a"(static_cast<UINT32>(value)), "d"(static_cast<UINT32>(value >> 32)));
}

CpuidResult ReadCpuid(UINT32 leaf, UINT32 subleaf) {
  CpuidResult result;
  __asm__ volatile("cpuid"
                   : "=a"(result.Eax), "=b"(result.Ebx), "=c"(result.Ecx), "=d"(result.Edx)
                   : "a"(leaf), "c"(subleaf));
  return result;
}

UINT8 PhysicalRead8(UINT64 address) { return *reinterpret_cast<volatile UINT8*>(address); }
void PhysicalWrite8(UINT64 address, UINT8 value) { *reinterpret_cast<volatile UINT8*>(address) = value; }
UINT32 PhysicalRead32(UINT64 address) { return *reinterpret_cast<volatile UINT32*>(address); }
void PhysicalWrite32(UINT64 address, UINT32 value) { *reinterpret_cast<volatile UINT32*>(address) = value; }

UINT64 ReadTimeStampCounter() {
  UINT32 low;
  UINT32 high;
  __asm__ volatile("rdtsc" : "=a"(low), "=d"(high));
  return (static_cast<UINT64>(high) << 32) | low;
}
