// Any index text: parsing stays in bounds, lists at most the entry limit with
// names for every listed entry, and puts the highest version first.
#include <cstdlib>

#include "tests/firmware/fake_firmware.h"
#include "update/netclient.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh fake per input: its pool counts the blocks, and its CRC-32 is
  // the firmware's service.
  FakeFirmware fake;
  const UINTN blocks = fake.Pool().LiveBlocks();
  {
    HTTPInstance instance;
    Check(AnalyzeIdx(instance, ByteSpan(data, size)) == EFI_SUCCESS);
    Check(instance.IndexCount <= kIndexEntryLimit);
    for (UINT8 i = 0; i < instance.IndexCount; ++i) {
      const IndexEntry& entry = instance.Index[i];
      Check(entry.Name && entry.ROMPath && entry.Name.Get()[0] != u'\0');
      Check(instance.Index[0].Version >= entry.Version);
    }
    if (instance.IndexCount == 0) Check(instance.Index[0].Version == kEmptyIndexVersion);
  }
  Check(fake.Pool().LiveBlocks() == blocks);
  return 0;
}
