// Reads arbitrary text as a varstore's answer: a response that parses must
// decode into exactly the width asked for, and stripping values must stay
// inside the string's buffer. The first byte picks the store kind and width.
#include <cstdlib>
#include <vector>

#include "engine/hii_varstore.h"
#include "tests/firmware/fake_firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  static FakeFirmware* firmware = new FakeFirmware();
  (void)firmware;
  if (size < 1) return 0;
  VariableRecord record{};
  std::ranges::copy(std::u16string_view(u"Mode"), record.Name);
  record.StoreFlags = (data[0] & 0x80) ? kVariableNameValue : 0;
  const UINTN width = (data[0] & 0x1F) + 1;
  std::vector<CHAR16> text((size - 1) / 2 + 1, 0);
  __builtin_memcpy(text.data(), data + 1, (size - 1) / 2 * 2);
  const ConfigView view(text.data(), text.size() - 1);

  PoolPtr<UINT8> value;
  const EFI_STATUS status = DecodeVarStoreResponse(view, record, width, &value);
  if (!EFI_ERROR(status)) {
    if (!value) std::abort();
    volatile UINT8 last = value.Get()[width - 1];
    (void)last;
  } else if (value) {
    std::abort();
  }
  UINTN digits = 0;
  UINT8 small[4];
  UINTN smallSize = sizeof(small);
  IgnoreStatus(HexStringToBuffer(small, &smallSize, view, &digits));
  if (digits > view.size()) std::abort();
  CHAR16 name[8];
  UINTN count = 8;
  IgnoreStatus(DecodeConfigName(view, &count, name));
  if (count > 8 || name[count - 1] != 0) std::abort();
  StripConfigValues(text.data(), text.size() * sizeof(CHAR16));
  return 0;
}
