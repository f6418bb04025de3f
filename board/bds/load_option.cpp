#include "board/bds/load_option.h"

#include <string_view>

namespace {

void AppendBytes(std::vector<UINT8>& out, const void* data, UINTN size) {
  const auto* bytes = static_cast<const UINT8*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::vector<UINT8> BuildLoadOption(UINT32 attributes, std::u16string_view description, ByteSpan filePath,
                                   ByteSpan optionalData) {
  std::vector<UINT8> out;
  const auto pathLength = static_cast<UINT16>(filePath.size());
  AppendBytes(out, &attributes, sizeof(attributes));
  AppendBytes(out, &pathLength, sizeof(pathLength));
  AppendBytes(out, description.data(), description.size() * sizeof(CHAR16));
  const CHAR16 terminator = 0;
  AppendBytes(out, &terminator, sizeof(terminator));
  AppendBytes(out, filePath.data(), filePath.size());
  AppendBytes(out, optionalData.data(), optionalData.size());
  return out;
}

std::optional<LoadOptionView> ParseLoadOption(ByteSpan bytes) {
  ByteReader reader(bytes);
  auto attributes = reader.Read<UINT32>();
  auto pathLength = reader.Read<UINT16>();
  if (!attributes || !pathLength) return std::nullopt;
  const UINTN descriptionStart = reader.Offset();
  UINTN characters = 0;
  for (;;) {
    auto character = reader.Read<CHAR16>();
    if (!character) return std::nullopt;
    if (*character == 0) break;
    ++characters;
  }
  auto path = reader.Take(*pathLength);
  if (!path) return std::nullopt;
  // The description starts at offset 6, so it is as aligned for CHAR16 as
  // the record itself, which a variable buffer always is.
  const auto* description = reinterpret_cast<const CHAR16*>(bytes.data() + descriptionStart);
  return LoadOptionView{*attributes, {description, characters}, *path, reader.Rest()};
}
