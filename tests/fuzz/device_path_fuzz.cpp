// Walks arbitrary bytes as a device path: the walk must never read outside
// them, and what it reports must describe them.
#include <cstdlib>

#include "tests/firmware/device_path_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  const ByteSpan bytes(data, size);
  auto layout = WalkDevicePath(bytes);
  if (!layout) return 0;
  if (layout->totalLength > size || layout->totalLength < kEndNodeLength) std::abort();
  UINTN previous = 0;
  for (UINTN offset : layout->nodeOffsets) {
    if (offset < previous || offset + kEndNodeLength > layout->totalLength) std::abort();
    previous = offset + 1;
  }
  return 0;
}
