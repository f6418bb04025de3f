// Parses arbitrary bytes as a Key#### value: the parser must never read
// outside them, and a value it accepts must hold every key it counts.
#include <cstdlib>

#include "boot/hot_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  auto value = ParseKeyOption(ByteSpan(data, size));
  if (!value) return 0;
  const UINTN needed = 10 + 4 * UINTN{value->KeyData >> 30};
  if (size < needed) std::abort();
  return 0;
}
