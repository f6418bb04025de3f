// Reads arbitrary bytes as a defaults image: every record the walk lists
// and every value it finds must lie inside the image.
#include <cstdlib>

#include "engine/nvar_store.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  NvarStoreDescriptor store{};
  store.Area = ByteSpan(data, size);
  InitNvarStore(store, 0, 1);
  if (store.End > size) std::abort();
  constexpr EFI_GUID kGuid = {0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
  UINTN visited = 0;
  for (auto at = FirstNvarRecord(store); at; at = NextNvarRecord(*at, store)) {
    if (*at >= size || ++visited > size) std::abort();
    if (auto value = GetNvarData(*at, store)) {
      if (value->data() < data || value->data() + value->size() > data + size) std::abort();
    }
    IgnoreStatus(MatchNvarRecord(*at, u"Setup", kGuid, store) ? EFI_SUCCESS : EFI_NOT_FOUND);
  }
  UINT8 out[16];
  UINTN outSize = sizeof(out);
  IgnoreStatus(FindNvarVariable(u"Setup", &kGuid, &outSize, out, store));
  return 0;
}
