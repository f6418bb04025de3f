// HII package lists as bytes: parsing what code hands the database, and
// building what tests and the database's export hand back. String packages
// hold UCS-2 strings by id; every other package is kept as it came.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "platform/uefi/hii.h"

// The fixed part of a string package header, before the ASCII language tag.
// The layout is packed: the tag follows at byte 46.
#pragma pack(push, 1)
struct EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  UINT32 HdrSize;
  UINT32 StringInfoOffset;
  CHAR16 LanguageWindow[16];
  EFI_STRING_ID LanguageName;
};
#pragma pack(pop)
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

struct HiiStringTable {
  std::string language;
  EFI_STRING_ID languageName = 0;
  std::map<EFI_STRING_ID, std::u16string> strings;
};

struct HiiPackage {
  UINT8 type;
  std::vector<UINT8> bytes;  // header included
};

struct HiiPackageList {
  EFI_GUID guid;
  std::vector<HiiPackage> packages;  // the end package left out
};

// Checks the list header, every package length and the end package.
std::optional<HiiPackageList> ParsePackageList(ByteSpan bytes);
// Reads UCS-2, SKIP1, SKIP2, multi-string and END blocks; nothing for any
// other block type or a block that runs past the package.
std::optional<HiiStringTable> ParseStringPackage(ByteSpan package);

std::vector<UINT8> PackageBytes(UINT8 type, ByteSpan body);
std::vector<UINT8> StringPackageBytes(const HiiStringTable& table);
std::vector<UINT8> PackageListBytes(const EFI_GUID& guid, std::span<const HiiPackage> packages);
