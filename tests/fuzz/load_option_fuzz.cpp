// Parses arbitrary bytes as a Boot####/Driver#### option: the parser must
// never read outside them, and a record it accepts must lie inside them.
#include <cstdlib>

#include "boot/load_option.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  const ByteSpan bytes(data, size);
  auto option = ParseLoadOption(bytes);
  if (!option) return 0;
  const UINTN parts = 6 + option->Description.size() + option->FilePathList.size() + option->OptionalData.size();
  if (parts != size || option->Description.size() < 2 || !MeasureDevicePath(option->FilePathList)) std::abort();
  static_cast<void>(LastDevicePathNode(option->FilePathList));
  static_cast<void>(IsLegacyBootPath(option->FilePathList));
  return 0;
}
