// Builds package lists for tests: string packages per language from tables
// of {id, text}, raw forms packages, any other package, and the end package.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "tests/firmware/hii_packages.h"

struct HiiStringEntry {
  EFI_STRING_ID id;
  std::u16string_view text;
};

class HiiPackageListBuilder {
 public:
  explicit HiiPackageListBuilder(const EFI_GUID& guid) : guid_(guid) {}

  HiiPackageListBuilder& Strings(std::string_view language, std::span<const HiiStringEntry> entries,
                                 EFI_STRING_ID languageName = 0);
  HiiPackageListBuilder& Strings(std::string_view language, std::initializer_list<HiiStringEntry> entries,
                                 EFI_STRING_ID languageName = 0) {
    return Strings(language, std::span(entries.begin(), entries.size()), languageName);
  }
  // `ifr` is the opcode stream; the package header is added here.
  HiiPackageListBuilder& Forms(ByteSpan ifr) { return Package(EFI_HII_PACKAGE_FORMS, ifr); }
  HiiPackageListBuilder& Package(UINT8 type, ByteSpan body);
  std::vector<UINT8> Build() const { return PackageListBytes(guid_, packages_); }

 private:
  EFI_GUID guid_;
  std::vector<HiiPackage> packages_;
};
