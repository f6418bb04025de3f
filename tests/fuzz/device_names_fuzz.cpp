// Names arbitrary bytes as a device path (and reads them as the legacy
// drive information): the namers must never read outside the bytes, must
// end, must give back what they took, and must keep their texts terminated.
#include <cstdlib>
#include <vector>

#include "boot/option_names.h"
#include "engine/engine.h"
#include "tests/firmware/fake_firmware.h"

namespace {

void CheckAndFree(CHAR16* text, UINTN capacity) {
  if (text == nullptr) return;
  UINTN length = 0;
  while (length < capacity && text[length] != 0) ++length;
  if (length == capacity) std::abort();
  IgnoreStatus(BootServices().FreePool(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  if (size < 2) return 0;
  // One firmware for every input: it only serves the pool.
  static FakeFirmware* firmware = new FakeFirmware();
  EngineServices = LibraryServices;
  const UINTN blocksBefore = firmware->Pool().LiveBlocks();
  const UINT16 bbsIndex = static_cast<UINT16>(data[0] | data[1] << 8);
  // Exact copies, so that a read past either is caught.
  const std::vector<UINT8> path(data + 2, data + size);
  const std::vector<UINT8> hddInfo(data, data + size);
  CheckAndFree(DevicePathLocationName(path, bbsIndex, hddInfo), 51);
  CheckAndFree(DevicePathToShortText(path), kShortTextChars);
  if (firmware->Pool().LiveBlocks() != blocksBefore) std::abort();
  return 0;
}
