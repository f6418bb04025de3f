// The host build's machine behind platform/hardware.h. Tests install a model
// (tests/firmware/hardware_model.h) for their lifetime; without one, every
// access is a programming error of the test and aborts.
#pragma once

#include "platform/hardware.h"

class HostMachine {
 public:
  virtual ~HostMachine() = default;
  // `width` is 1, 2 or 4 bytes.
  virtual UINT32 PortRead(UINT16 port, UINT8 width) = 0;
  virtual void PortWrite(UINT16 port, UINT8 width, UINT32 value) = 0;
  virtual UINT64 MsrRead(UINT32 index) = 0;
  virtual void MsrWrite(UINT32 index, UINT64 value) = 0;
  virtual CpuidResult Cpuid(UINT32 leaf, UINT32 subleaf) = 0;
  virtual UINT8 MemoryRead(UINT64 address) = 0;
  virtual void MemoryWrite(UINT64 address, UINT8 value) = 0;
  virtual UINT64 TimeStampCounter() = 0;
};

// Installs the model, or removes it with nullptr.
void SetHostMachine(HostMachine* machine);
