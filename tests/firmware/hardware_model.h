// The machine under the host build's hardware seam: port writes are
// recorded, port reads answer from per-port scripts, MSRs are a map, CPUID
// answers from a table, physical memory is sparse, and the time-stamp
// counter runs with the fake's virtual clock. Reading what nobody set is a
// recorded fault (a port floats to all ones, an MSR would fault, memory
// reads 0xFF).
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/hardware_host.h"
#include "tests/firmware/events.h"
#include "tests/firmware/fault_log.h"

// A device that answers a range of physical memory in place of plain bytes.
class MemoryDevice {
 public:
  virtual ~MemoryDevice() = default;
  virtual UINT8 Read(UINT64 offset) = 0;
  virtual void Write(UINT64 offset, UINT8 value) = 0;
};

class HardwareModel : public HostMachine {
 public:
  struct PortWriteRecord {
    UINT16 port;
    UINT8 width;
    UINT32 value;
    bool operator==(const PortWriteRecord&) const = default;
  };
  // The counter's rate: 2 GHz, 200 ticks per 100 ns unit of the clock.
  static constexpr UINT64 kTicksPerClockUnit = 200;

  HardwareModel(FaultLog& faults, const FakeEvents& events);
  ~HardwareModel() override;
  HardwareModel(const HardwareModel&) = delete;
  HardwareModel& operator=(const HardwareModel&) = delete;

  // Queues values that reads of a port return in turn; the last one repeats.
  void ScriptPortReads(UINT16 port, std::vector<UINT32> values);
  const std::vector<PortWriteRecord>& PortWrites() const { return port_writes_; }
  void SetMsr(UINT32 index, UINT64 value) { msrs_[index] = value; }
  std::optional<UINT64> Msr(UINT32 index) const;
  void SetCpuid(UINT32 leaf, UINT32 subleaf, CpuidResult result) { cpuid_[{leaf, subleaf}] = result; }
  void SetMemory(UINT64 address, std::span<const UINT8> bytes);
  UINT8 Memory(UINT64 address) const;
  // Physical bytes that code wrote or tests set outside mapped devices.
  UINTN PlainMemoryBytes() const { return memory_.size(); }
  // Maps the device at [base, base + size) until it is unmapped with nullptr.
  void MapDevice(UINT64 base, UINT64 size, MemoryDevice* device);

  UINT32 PortRead(UINT16 port, UINT8 width) override;
  void PortWrite(UINT16 port, UINT8 width, UINT32 value) override;
  UINT64 MsrRead(UINT32 index) override;
  void MsrWrite(UINT32 index, UINT64 value) override;
  CpuidResult Cpuid(UINT32 leaf, UINT32 subleaf) override;
  UINT8 MemoryRead(UINT64 address) override;
  void MemoryWrite(UINT64 address, UINT8 value) override;
  UINT64 TimeStampCounter() override;

 private:
  FaultLog& faults_;
  const FakeEvents& events_;
  std::map<UINT16, std::deque<UINT32>> port_reads_;
  std::vector<PortWriteRecord> port_writes_;
  std::map<UINT32, UINT64> msrs_;
  std::map<std::pair<UINT32, UINT32>, CpuidResult> cpuid_;
  std::unordered_map<UINT64, UINT8> memory_;
  struct Mapping {
    UINT64 base = 0;
    UINT64 size = 0;
    MemoryDevice* device = nullptr;
  } mapping_;
  bool Mapped(UINT64 address) const {
    return mapping_.device != nullptr && address >= mapping_.base && address - mapping_.base < mapping_.size;
  }
};
