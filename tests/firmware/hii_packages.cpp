#include "tests/firmware/hii_packages.h"

#include <cstring>

namespace {

constexpr UINTN kPackageHeaderSize = sizeof(EFI_HII_PACKAGE_HEADER);

void Append(std::vector<UINT8>& bytes, const void* data, UINTN size) {
  const auto* begin = static_cast<const UINT8*>(data);
  bytes.insert(bytes.end(), begin, begin + size);
}

void AppendUcs2(std::vector<UINT8>& bytes, std::u16string_view text) {
  for (char16_t c : text) Append(bytes, &c, sizeof(c));
  const char16_t terminator = 0;
  Append(bytes, &terminator, sizeof(terminator));
}

std::optional<std::u16string> ReadUcs2(ByteReader& reader) {
  std::u16string text;
  while (auto c = reader.Read<char16_t>()) {
    if (*c == 0) return text;
    text.push_back(*c);
  }
  return std::nullopt;
}

bool ReadStringBlocks(ByteReader reader, HiiStringTable& table) {
  EFI_STRING_ID next = 1;
  while (auto type = reader.Read<UINT8>()) {
    switch (*type) {
      case EFI_HII_SIBT_END:
        return true;
      case EFI_HII_SIBT_STRING_UCS2: {
        auto text = ReadUcs2(reader);
        if (!text) return false;
        table.strings[next++] = std::move(*text);
        break;
      }
      case EFI_HII_SIBT_STRINGS_UCS2: {
        auto count = reader.Read<UINT16>();
        if (!count) return false;
        for (UINT16 i = 0; i < *count; ++i) {
          auto text = ReadUcs2(reader);
          if (!text) return false;
          table.strings[next++] = std::move(*text);
        }
        break;
      }
      case EFI_HII_SIBT_SKIP1: {
        auto count = reader.Read<UINT8>();
        if (!count) return false;
        next = static_cast<EFI_STRING_ID>(next + *count);
        break;
      }
      case EFI_HII_SIBT_SKIP2: {
        auto count = reader.Read<UINT16>();
        if (!count) return false;
        next = static_cast<EFI_STRING_ID>(next + *count);
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

std::optional<HiiPackageList> ParsePackageList(ByteSpan bytes) {
  ByteReader reader(bytes);
  auto header = reader.Read<EFI_HII_PACKAGE_LIST_HEADER>();
  if (!header || header->PackageLength < sizeof(EFI_HII_PACKAGE_LIST_HEADER)) return std::nullopt;
  if (!reader.Seek(0)) return std::nullopt;
  auto whole = reader.Sub(header->PackageLength);
  if (!whole || !whole->Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER))) return std::nullopt;
  HiiPackageList list{header->PackageListGuid, {}};
  while (auto packageHeader = whole->Peek<EFI_HII_PACKAGE_HEADER>()) {
    const UINT32 length = HiiPackageLength(*packageHeader);
    if (length < kPackageHeaderSize) return std::nullopt;
    auto package = whole->Take(length);
    if (!package) return std::nullopt;
    if (HiiPackageType(*packageHeader) == EFI_HII_PACKAGE_END)
      return whole->AtEnd() ? std::optional(list) : std::nullopt;
    list.packages.push_back({HiiPackageType(*packageHeader), {package->begin(), package->end()}});
  }
  return std::nullopt;
}

std::optional<HiiStringTable> ParseStringPackage(ByteSpan package) {
  ByteReader reader(package);
  auto header = reader.Read<EFI_HII_STRING_PACKAGE_HDR>();
  if (!header || HiiPackageType(header->Header) != EFI_HII_PACKAGE_STRINGS) return std::nullopt;
  if (header->HdrSize < sizeof(EFI_HII_STRING_PACKAGE_HDR) || header->StringInfoOffset < header->HdrSize) {
    return std::nullopt;
  }
  auto languageBytes = reader.Take(header->HdrSize - sizeof(EFI_HII_STRING_PACKAGE_HDR));
  if (!languageBytes) return std::nullopt;
  HiiStringTable table;
  table.languageName = header->LanguageName;
  for (UINT8 c : *languageBytes) {
    if (c == 0) break;
    table.language.push_back(static_cast<char>(c));
  }
  if (table.language.size() == languageBytes->size()) return std::nullopt;  // no terminator
  ByteReader blocks(package);
  if (!blocks.Seek(header->StringInfoOffset) || !ReadStringBlocks(blocks, table)) return std::nullopt;
  return table;
}

std::vector<UINT8> PackageBytes(UINT8 type, ByteSpan body) {
  const UINTN length = kPackageHeaderSize + body.size();
  std::vector<UINT8> bytes = {static_cast<UINT8>(length), static_cast<UINT8>(length >> 8),
                              static_cast<UINT8>(length >> 16), type};
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

// Strings in id order, with SKIP2 blocks over the gaps.
std::vector<UINT8> StringPackageBytes(const HiiStringTable& table) {
  EFI_HII_STRING_PACKAGE_HDR header{};
  header.HdrSize = static_cast<UINT32>(sizeof(header) + table.language.size() + 1);
  header.StringInfoOffset = header.HdrSize;
  header.LanguageName = table.languageName;
  std::vector<UINT8> bytes;
  Append(bytes, &header, sizeof(header));
  Append(bytes, table.language.c_str(), table.language.size() + 1);
  EFI_STRING_ID next = 1;
  for (const auto& [id, text] : table.strings) {
    if (id > next) {
      const UINT16 skip = static_cast<UINT16>(id - next);
      bytes.push_back(EFI_HII_SIBT_SKIP2);
      Append(bytes, &skip, sizeof(skip));
    }
    bytes.push_back(EFI_HII_SIBT_STRING_UCS2);
    AppendUcs2(bytes, text);
    next = static_cast<EFI_STRING_ID>(id + 1);
  }
  bytes.push_back(EFI_HII_SIBT_END);
  const UINTN length = bytes.size();
  bytes[0] = static_cast<UINT8>(length);
  bytes[1] = static_cast<UINT8>(length >> 8);
  bytes[2] = static_cast<UINT8>(length >> 16);
  bytes[3] = EFI_HII_PACKAGE_STRINGS;
  return bytes;
}

std::vector<UINT8> PackageListBytes(const EFI_GUID& guid, std::span<const HiiPackage> packages) {
  std::vector<UINT8> bytes;
  EFI_HII_PACKAGE_LIST_HEADER header{guid, 0};
  Append(bytes, &header, sizeof(header));
  for (const HiiPackage& package : packages) bytes.insert(bytes.end(), package.bytes.begin(), package.bytes.end());
  const std::vector<UINT8> end = PackageBytes(EFI_HII_PACKAGE_END, {});
  bytes.insert(bytes.end(), end.begin(), end.end());
  const auto length = static_cast<UINT32>(bytes.size());
  std::memcpy(bytes.data() + offsetof(EFI_HII_PACKAGE_LIST_HEADER, PackageLength), &length, sizeof(length));
  return bytes;
}
