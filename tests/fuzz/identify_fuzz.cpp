// A drive's IDENTIFY data, as any drive or a faulty controller may hand it
// over: the SATA port line's text is read from it within its bounds.
#include <cstddef>
#include <cstdint>

#include "frontend/sata_ports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr UINTN kChars = 64;
  CHAR16 text[kChars] = {};
  if (DescribeIdentifiedDrive({data, size}, text, kChars) && text[kChars - 1] != 0) __builtin_trap();
  return 0;
}
