// The machine's own processor as the board reports it: the brand string
// and the clocks, read through CPUID and the time-stamp counter.
#pragma once

#include <span>

#include "platform/uefi/base.h"

inline constexpr UINTN kBrandChars = 48;

// The CPUID brand string without its leading blanks, NUL-terminated; a
// fixed name when the processor has none.
void ReadProcessorBrand(std::span<char, kBrandChars + 1> name);
// The processor clock in MHz: CPUID's base frequency, else the time-stamp
// counter measured over a stall.
UINT32 MeasureProcessorClockMhz();
