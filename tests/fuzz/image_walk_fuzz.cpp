// Any firmware image: the walk stays inside the image and its own decoded
// buffers, ends, and what it finds is a whole PE32 section.
#include <cstdlib>

#include "tests/firmware/fake_firmware.h"
#include "update/firmware_image.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FakeFirmware fake;
  {
    ImageWalk walk;
    auto found = walk.FindSection(ByteSpan(data, size), kFlashDriverFileGuid, EFI_SECTION_PE32);
    if (found) {
      Check(found->size() >= 4 && (*found)[3] == EFI_SECTION_PE32);
      Check(SectionBody(*found).has_value());
    }
    auto loose = walk.FindSection(ByteSpan(data, size), std::nullopt, EFI_SECTION_PE32);
    if (loose) Check(SectionBody(*loose).has_value());
  }
  Check(fake.Pool().LiveBlocks() == 0);
  return 0;
}
