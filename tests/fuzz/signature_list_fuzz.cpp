// Reads arbitrary bytes as a secure-boot key variable: validation ends,
// and every certificate offered for hashing lies inside its list.
#include <cstdlib>

#include "boot/signature_lists.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  const ByteSpan value(data, size);
  UINT64 count = 0;
  const EFI_STATUS status = CountSignatureListEntries(value, &count);
  if (!EFI_ERROR(status) && count > size) std::abort();
  UINTN cursor = 0;
  UINTN last = 0;
  while (const auto certificate = NextFirstCertificate(value, &cursor)) {
    if (certificate->data() < data || certificate->data() + certificate->size() > data + cursor ||
        certificate->empty() || cursor <= last) {
      std::abort();
    }
    last = cursor;
  }
  const UINTN half = size / 2;
  static_cast<void>(CompareWithDefault(value, value.subspan(half)));
  return 0;
}
