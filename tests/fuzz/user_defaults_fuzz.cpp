// Reads arbitrary bytes as a user-defaults image: the walk never lists more
// records than the image holds, and every record lies inside it.
#include <cstdlib>

#include "engine/user_defaults.h"
#include "engine/variables.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
  ByteReader reader(data, size);
  const UINT32 limit = UserDefaultsRecordLimit(reader);
  if (limit > size / kUserDefaultsHeaderSize) std::abort();
  for (UINT32 k = 0; k < limit; ++k) {
    const UINTN before = reader.Offset();
    auto record = ReadUserDefaultsRecord(reader);
    if (!record) {
      if (reader.Offset() != before) std::abort();
      break;
    }
    if (record->Data.data() + record->Data.size() > data + size) std::abort();
    if (reader.Offset() != before + kUserDefaultsHeaderSize + record->Data.size()) std::abort();
  }
  return 0;
}
