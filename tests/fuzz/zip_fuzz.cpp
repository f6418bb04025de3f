// Any downloaded file: unpacking stays in bounds, frees what it does not keep,
// and never leaves a copy name that reaches outside a stick's root.
#include <cstdlib>
#include <cstring>

#include "tests/firmware/fake_firmware.h"
#include "update/download.h"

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
  std::memcpy(DownloadFileName, kDefaultDownloadName, sizeof(kDefaultDownloadName));
  {
    HTTPInstance instance;
    instance.zipRom.Reset(static_cast<UINT8*>(AllocatePoolBlock(size + 1)));
    std::memcpy(instance.zipRom.Get(), data, size);
    instance.zipRomSize = size;
    const EFI_STATUS status = UnzipDownloadedFile(instance);
    Check(EFI_ERROR(status) != static_cast<bool>(instance.Rom));
    const std::u16string_view name(DownloadFileName);
    Check(name == kDefaultDownloadName || IsPlainFileName(name));
  }
  Check(fake.Pool().LiveBlocks() == blocks);
  return 0;
}
