#include "tests/firmware/hardware_model.h"

#include <string>

namespace {
constexpr UINT8 kFloatingBus = 0xFF;

UINT32 WidthMask(UINT8 width) { return width >= 4 ? 0xFFFFFFFF : (UINT32{1} << (8 * width)) - 1; }
}  // namespace

HardwareModel::HardwareModel(FaultLog& faults, const FakeEvents& events) : faults_(faults), events_(events) {
  SetHostMachine(this);
}

HardwareModel::~HardwareModel() { SetHostMachine(nullptr); }

void HardwareModel::ScriptPortReads(UINT16 port, std::vector<UINT32> values) {
  auto& queue = port_reads_[port];
  queue.insert(queue.end(), values.begin(), values.end());
}

std::optional<UINT64> HardwareModel::Msr(UINT32 index) const {
  auto found = msrs_.find(index);
  if (found == msrs_.end()) return std::nullopt;
  return found->second;
}

void HardwareModel::SetMemory(UINT64 address, std::span<const UINT8> bytes) {
  for (UINT8 byte : bytes) memory_[address++] = byte;
}

UINT8 HardwareModel::Memory(UINT64 address) const {
  auto found = memory_.find(address);
  return found == memory_.end() ? kFloatingBus : found->second;
}

UINT32 HardwareModel::PortRead(UINT16 port, UINT8 width) {
  auto found = port_reads_.find(port);
  if (found == port_reads_.end() || found->second.empty()) {
    faults_.Record("read of port " + Hex(port) + " that the test did not script");
    return WidthMask(width);
  }
  const UINT32 value = found->second.front();
  if (found->second.size() > 1) found->second.pop_front();
  return value & WidthMask(width);
}

void HardwareModel::PortWrite(UINT16 port, UINT8 width, UINT32 value) {
  port_writes_.push_back({port, width, value & WidthMask(width)});
}

UINT64 HardwareModel::MsrRead(UINT32 index) {
  auto value = Msr(index);
  if (!value) faults_.Record("read of MSR " + Hex(index) + " that the test did not set");
  return value.value_or(0);
}

void HardwareModel::MsrWrite(UINT32 index, UINT64 value) { msrs_[index] = value; }

CpuidResult HardwareModel::Cpuid(UINT32 leaf, UINT32 subleaf) {
  auto found = cpuid_.find({leaf, subleaf});
  if (found != cpuid_.end()) return found->second;
  faults_.Record("CPUID leaf " + Hex(leaf) + "." + std::to_string(subleaf) + " that the test did not set");
  return {};
}

void HardwareModel::MapDevice(UINT64 base, UINT64 size, MemoryDevice* device) { mapping_ = {base, size, device}; }

UINT8 HardwareModel::MemoryRead(UINT64 address) {
  if (Mapped(address)) return mapping_.device->Read(address - mapping_.base);
  auto found = memory_.find(address);
  if (found != memory_.end()) return found->second;
  faults_.Record("read of physical address " + Hex(address) + " that the test did not set");
  return kFloatingBus;
}

void HardwareModel::MemoryWrite(UINT64 address, UINT8 value) {
  if (Mapped(address)) return mapping_.device->Write(address - mapping_.base, value);
  memory_[address] = value;
}

UINT64 HardwareModel::TimeStampCounter() { return events_.Now() * kTicksPerClockUnit; }
