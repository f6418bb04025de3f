#include "tests/firmware/hii_package_list_builder.h"

HiiPackageListBuilder& HiiPackageListBuilder::Strings(std::string_view language,
                                                      std::span<const HiiStringEntry> entries,
                                                      EFI_STRING_ID languageName) {
  HiiStringTable table{std::string(language), languageName, {}};
  for (const HiiStringEntry& entry : entries) table.strings[entry.id] = std::u16string(entry.text);
  packages_.push_back({EFI_HII_PACKAGE_STRINGS, StringPackageBytes(table)});
  return *this;
}

HiiPackageListBuilder& HiiPackageListBuilder::Package(UINT8 type, ByteSpan body) {
  packages_.push_back({type, PackageBytes(type, body)});
  return *this;
}
