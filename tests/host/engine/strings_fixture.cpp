/*
 * Registers the engine's strings in nine languages with the fake HII database and offers two ways
 * to look at them: Read goes through the engine with its language fallback, Stored looks directly
 * into the database. The constructor publishes the list under the engine's handle before it has
 * the engine locate the HII protocols. TearDown releases the language list and the caches while
 * the fake's pool still exists, and then leaves the rest to the base fixture.
 */
#include "tests/host/engine/strings_fixture.h"

#include "tests/firmware/hii_package_list_builder.h"

namespace {

constexpr EFI_GUID kEngineStrings = {0x2A2337D3, 0x8C30, 0x43F1, {0xBD, 0x96, 0x53, 0x11, 0xB2, 0x3B, 0x79, 0xCF}};

// Template 4 is worded differently in English, so a test can see which language's template was
// formatted. String 5 exists in English alone and serves the fallback tests.
std::vector<UINT8> NineLanguagePackageList() {
  HiiPackageListBuilder builder(kEngineStrings);
  for (const NamedLanguage& language : kNineLanguages) {
    if (language.code == "en-US") {
      builder.Strings(language.code, {{1, language.name},
                                      {3, u"Setup – © %04x"},
                                      {4, u"Version %x.%02x.%04x. (C) %04x"},
                                      {kOnlyInEnglish, u"Only in English"}});
    } else {
      builder.Strings(language.code, {{1, language.name}, {3, u"Setup – © %04x"}, {4, u"V %x.%02x.%04x (%04x)"}});
    }
  }
  return builder.Build();
}

}  // namespace

EngineStringsTest::EngineStringsTest() {
  const std::vector<UINT8> list = NineLanguagePackageList();
  EXPECT_EQ(fake.HiiDatabase().NewPackageList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                                              fake.ImageHandle(), &EngineHiiHandle),
            EFI_SUCCESS);
  EXPECT_EQ(LocateHiiProtocols(), EFI_SUCCESS);
}

void EngineStringsTest::TearDown() {
  ReleaseLanguageList();
  ForgetStringLanguage();
  ReleaseGlyphWidthCache();
  // With the variable gone, the readers' cache goes back to the literal.
  IgnoreStatus(
      fake.RuntimeServices()->SetVariable(const_cast<CHAR16*>(u"PlatformLang"), &EFI_GLOBAL_VARIABLE, 0, 0, nullptr));
  (void)GetPlatformLanguage(true);
  EngineTest::TearDown();
}

// Copies the text and frees the engine's pool block, so the caller owns nothing.
std::optional<std::u16string> EngineStringsTest::Read(EFI_STRING_ID id, const CHAR16* language) {
  CHAR16* text = GetHiiString(kEngineHiiHandleAlias, id, language);
  if (text == nullptr) return std::nullopt;
  std::u16string out(text);
  IgnoreStatus(fake.BootServices()->FreePool(text));
  return out;
}

std::optional<std::u16string> EngineStringsTest::Stored(EFI_STRING_ID id, std::string_view language) {
  FakeHiiDatabase::Record* record = fake.HiiDatabase().Find(EngineHiiHandle);
  if (record == nullptr) return std::nullopt;
  for (const HiiStringTable& table : record->languages) {
    // The code must match exactly; no fallback applies, so a string that is missing in one
    // language shows up as nullopt.
    if (table.language != language) continue;
    const auto found = table.strings.find(id);
    if (found != table.strings.end()) return found->second;
  }
  return std::nullopt;
}

// Stores the bytes as given. Callers append the terminator themselves, which lets a test leave it
// out.
void EngineStringsTest::PutTextVariable(std::u16string_view name, std::string_view text) {
  fake.Variables().Put(name, EFI_GLOBAL_VARIABLE, std::vector<UINT8>(text.begin(), text.end()));
}

void EngineStringsTest::ReleaseLanguageList() {
  for (const LanguageRecord& record : Languages.View()) {
    for (void* block :
         {static_cast<void*>(record.AsciiCode), static_cast<void*>(record.Code), static_cast<void*>(record.Name)}) {
      if (block != nullptr) IgnoreStatus(fake.BootServices()->FreePool(block));
    }
  }
  // The array goes last because the loop above reads the block pointers from it. On an empty list
  // both steps do nothing.
  if (Languages.Records != nullptr) IgnoreStatus(fake.BootServices()->FreePool(Languages.Records));
  Languages = {};
}
