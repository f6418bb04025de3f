// Any capsule block: the image found lies inside the block, starts with the
// image GUID and is at least as long as it says.
#include <cstdlib>
#include <cstring>

#include "frontend/update_capsule.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteSpan block(data, size);
  const std::optional<ByteSpan> image = ImageInCapsuleBlock(block, kDefaultUpdateCapsuleGuid);
  if (!image) return 0;
  Check(image->data() >= data && image->data() + image->size() == data + size);
  Check(ReadAt<EFI_GUID>(*image, 0) == kFirmwareImageGuid);
  Check(ReadAt<UINT32>(*image, kImageSizeOffset).value() <= image->size());
  return 0;
}
