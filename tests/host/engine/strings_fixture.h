// The engine's strings on the fake firmware: the engine's package list in
// the nine languages registered in the fake HII database, with the HII font
// and configuration router beside it, and the engine's string state (the
// language list and the language caches) given back after each test.
#pragma once

#include <string>
#include <string_view>

#include "engine/strings.h"
#include "tests/firmware/hii_config_routing.h"
#include "tests/firmware/hii_font.h"
#include "tests/host/engine/engine_fixture.h"

// String 1 names the language in itself; the version templates are strings
// 3 and 4, and string 5 is in the reference language only.
inline constexpr EFI_STRING_ID kOnlyInEnglish = 5;

struct NamedLanguage {
  std::string_view code;
  std::u16string_view name;
};
inline constexpr NamedLanguage kNineLanguages[] = {
    {"en-US", u"English"}, {"fr-FR", u"Français"},   {"de-DE", u"Deutsch"},
    {"es-ES", u"Español"}, {"ru-RU", u"Русский"},    {"ja-JP", u"日本語"},
    {"ko-KR", u"한국어"},  {"zh-Hans", u"简体中文"}, {"zh-Hant", u"繁體中文"}};

class EngineStringsTest : public EngineTest {
 protected:
  EngineStringsTest();
  void TearDown() override;

  // GetHiiString's answer as a value; nullopt for NULL.
  std::optional<std::u16string> Read(EFI_STRING_ID id, const CHAR16* language);
  // The string as the fake stores it in one language, bypassing the engine.
  std::optional<std::u16string> Stored(EFI_STRING_ID id, std::string_view language);
  void PutTextVariable(std::u16string_view name, std::string_view text);
  void ReleaseLanguageList();

  FakeHiiFont font{fake.Protocols(), fake.Pool()};
  FakeConfigRouting routing{fake.Protocols(), fake.Pool()};
};
