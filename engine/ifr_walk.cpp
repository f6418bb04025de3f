#include "engine/ifr_walk.h"

std::optional<ByteSpan> FrontOpcode(ByteSpan bytes) {
  auto header = ReadAt<IfrOpHeader>(bytes, 0);
  if (!header) return std::nullopt;
  const UINT8 length = IfrLength(*header);
  if (length < sizeof(IfrOpHeader) || length > bytes.size()) return std::nullopt;
  return bytes.first(length);
}

std::optional<UINTN> LengthWithScope(ByteSpan bytes) {
  UINTN offset = 0;
  UINTN depth = 0;
  do {
    auto op = FrontOpcode(bytes.subspan(offset));
    if (!op) return std::nullopt;
    offset += op->size();
    if (HasScope(*op)) {
      ++depth;
    } else if (KindOf(*op) == IfrOpcode::End && depth != 0) {
      --depth;
    }
  } while (depth != 0);
  return offset;
}
