#include "board/monitor/processor.h"

#include <cstring>

#include "platform/hardware.h"
#include "platform/services.h"

namespace {

constexpr UINT32 kExtendedLeaves = 0x80000000;
constexpr UINT32 kBrandLeaves[] = {0x80000002, 0x80000003, 0x80000004};
constexpr UINT32 kFrequencyLeaf = 0x16;
constexpr UINTN kMeasureMicroseconds = 10000;
constexpr UINT64 kMicrosecondsPerSecond = 1000000;
constexpr UINT64 kHertzPerMegahertz = 1000000;
constexpr const char kNamelessProcessor[] = "x86-64 processor";

}  // namespace

void ReadProcessorBrand(std::span<char, kBrandChars + 1> name) {
  char raw[kBrandChars + 1] = {};
  if (ReadCpuid(kExtendedLeaves).Eax >= kBrandLeaves[2]) {
    for (UINTN i = 0; i < std::size(kBrandLeaves); ++i) {
      const CpuidResult r = ReadCpuid(kBrandLeaves[i]);
      const UINT32 words[] = {r.Eax, r.Ebx, r.Ecx, r.Edx};
      std::memcpy(raw + 16 * i, words, sizeof(words));
    }
  }
  raw[kBrandChars] = 0;
  const char* start = raw;
  while (*start == ' ') ++start;
  if (*start == 0) start = kNamelessProcessor;
  const UINTN length = std::strlen(start);
  std::memcpy(name.data(), start, length + 1);
}

UINT32 MeasureProcessorClockMhz() {
  if (ReadCpuid(0).Eax >= kFrequencyLeaf) {
    const UINT32 base = ReadCpuid(kFrequencyLeaf).Eax & 0xFFFF;
    if (base != 0) return base;
  }
  const UINT64 before = ReadTimeStampCounter();
  IgnoreStatus(BootServices().Stall(kMeasureMicroseconds));
  const UINT64 ticks = ReadTimeStampCounter() - before;
  return static_cast<UINT32>(ticks * (kMicrosecondsPerSecond / kMeasureMicroseconds) / kHertzPerMegahertz);
}
