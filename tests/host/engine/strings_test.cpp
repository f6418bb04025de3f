// The engine's string reads and writes in the nine languages, and the list
// of languages offered to the user, on the fake HII database.
#include <string>

#include "engine/version_strings.h"
#include "platform/board/firmware_version.h"
#include "tests/host/engine/strings_fixture.h"

namespace {

// Widens unit by unit, which is right for ASCII such as language codes but not for UTF-8 text.
std::u16string Wide(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

TEST_F(EngineStringsTest, EachLanguageReadsItsOwnString) {
  for (const NamedLanguage& language : kNineLanguages) {
    EXPECT_EQ(Read(1, Wide(language.code).c_str()), std::u16string(language.name)) << language.code;
  }
}

// An expected value of nullopt means that GetHiiString gives NULL, which is different from an
// empty string.
struct FallbackCase {
  const char* name;
  const char16_t* language;
  EFI_STRING_ID id;
  std::optional<std::u16string> expected;
};

class StringFallbackTest : public EngineStringsTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(StringFallbackTest, ReadsInTheBestLanguageThatHasIt) {
  EXPECT_EQ(Read(GetParam().id, GetParam().language), GetParam().expected);
}

// English is reached for two separate reasons: for it-IT the language is missing although string 1
// exists, and for fr-FR the language is there but string 5 is not. Id 0x77 is in no language, so
// even the fallback finds nothing.
INSTANTIATE_TEST_SUITE_P(Languages, StringFallbackTest,
                         ::testing::Values(FallbackCase{"ShortCodeFindsTheRegionalOne", u"en", 1, u"English"},
                                           FallbackCase{"ScriptCodeFindsItsLanguage", u"zh-Hant", 1, u"繁體中文"},
                                           FallbackCase{"UnknownLanguageFallsBackToEnglish", u"it-IT", 1, u"English"},
                                           FallbackCase{"MissingStringFallsBackToEnglish", u"fr-FR", kOnlyInEnglish,
                                                        u"Only in English"},
                                           FallbackCase{"StringInNoLanguageIsNull", u"de-DE", 0x77, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineStringsTest, ReadWithoutLanguageUsesThePlatformLanguageOnce) {
  PutTextVariable(u"PlatformLang", std::string("de-DE") + '\0');
  EXPECT_EQ(Read(1, nullptr), u"Deutsch");
  // The first read's language is kept until the front end forgets it.
  PutTextVariable(u"PlatformLang", std::string("ja-JP") + '\0');
  EXPECT_EQ(Read(1, nullptr), u"Deutsch");
  // Without this call the third read would still answer in German, whatever the variable says.
  ForgetStringLanguage();
  EXPECT_EQ(Read(1, nullptr), u"日本語");
}

// The cache holds 40 bytes; a longer variable without a terminator must
// leave it terminated (the sanitizer catches a read past it), and the read
// falls back to English as no language matches.
TEST_F(EngineStringsTest, OverlongPlatformLanguageStaysInsideTheCache) {
  PutTextVariable(u"PlatformLang", std::string(48, 'x'));
  EXPECT_EQ(Read(1, nullptr), u"English");
}

TEST_F(EngineStringsTest, PrintfSetsTheSameTextInEveryLanguage) {
  // The wide string, the decimal 7 and the two-digit hexadecimal 5 give "Build 7.05", which
  // replaces the template of string 3.
  SetHiiStringPrintf(kEngineHiiHandleAlias, 3, u"%s %d.%02x", u"Build", 7, 0x5);
  for (const NamedLanguage& language : kNineLanguages) {
    // Checked in the database and not with Read, whose fallback to English would hide a language
    // that was left out.
    EXPECT_EQ(Stored(3, language.code), u"Build 7.05") << language.code;
  }
}

// For both variables nullopt means that the variable does not exist, while an empty string makes
// one that holds just the terminator.
struct LanguageListCase {
  const char* name;
  std::optional<std::string> codes;     // "PlatformLangCodes"
  std::optional<std::string> platform;  // "PlatformLang"
  std::vector<std::pair<std::string, std::u16string>> expected;
};

class LanguageListTest : public EngineStringsTest, public ::testing::WithParamInterface<LanguageListCase> {};

TEST_P(LanguageListTest, HoldsTheCodesWithTheirOwnNames) {
  const LanguageListCase& row = GetParam();
  // The list is built from these variables, so they have to be in place before InitLanguageList
  // runs.
  if (row.codes) PutTextVariable(u"PlatformLangCodes", std::string(*row.codes) + '\0');
  if (row.platform) PutTextVariable(u"PlatformLang", std::string(*row.platform) + '\0');
  InitLanguageList();
  // Has to stop the test on a mismatch, as the loop indexes the list by the expected rows.
  ASSERT_EQ(Languages.View().size(), row.expected.size());
  for (UINTN i = 0; i < row.expected.size(); ++i) {
    const LanguageRecord& record = Languages.View()[i];
    EXPECT_EQ(std::string(record.AsciiCode), row.expected[i].first);
    EXPECT_EQ(std::u16string(record.Code), Wide(row.expected[i].first));
    EXPECT_EQ(std::u16string(record.Name), row.expected[i].second);
    // The name is shown as itself in every language of the list.
    for (const LanguageRecord& other : Languages.View()) {
      // The name has one string id, and the text behind it must be the same in each listed
      // language: "Français" is stored as such under ja-JP and en-US too.
      EXPECT_EQ(Stored(record.NameId, other.AsciiCode), row.expected[i].second) << other.AsciiCode;
    }
  }
}

// In the first row the platform language is en-US but stands last in the codes, and it stays last:
// the platform language does not reorder the list. It is used when the codes are absent or empty,
// and English when neither variable exists.
INSTANTIATE_TEST_SUITE_P(
    Variables, LanguageListTest,
    ::testing::Values(LanguageListCase{"CodesInTheirOrder",
                                       "fr-FR;ja-JP;en-US",
                                       "en-US",
                                       {{"fr-FR", u"Français"}, {"ja-JP", u"日本語"}, {"en-US", u"English"}}},
                      LanguageListCase{"OnlyThePlatformLanguage", std::nullopt, "de-DE", {{"de-DE", u"Deutsch"}}},
                      LanguageListCase{"EmptyCodesTakeThePlatformLanguage", "", "ko-KR", {{"ko-KR", u"한국어"}}},
                      LanguageListCase{
                          "NeitherGivesEnglishAlone", std::nullopt, std::nullopt, {{"en-US", u"English"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineStringsTest, NewStringAllLanguagesGivesOneIdInEveryLanguage) {
  PutTextVariable(u"PlatformLangCodes", std::string("en-US;fr-FR;de-DE") + '\0');
  // NewStringAllLanguages works through this list, so the list has to exist before the string is
  // added.
  InitLanguageList();
  const EFI_STRING_ID id = NewStringAllLanguages(kEngineHiiHandleAlias, u"added");
  ASSERT_NE(id, kNoStringId);
  for (const char* language : {"en-US", "fr-FR", "de-DE"}) EXPECT_EQ(Stored(id, language), u"added") << language;
}

// Two languages that refuse every SetString would make each other restart
// the walk for ever; the walk gives up and returns the first id.
TEST_F(EngineStringsTest, NewStringAllLanguagesStopsWhenTwoLanguagesRefuse) {
  PutTextVariable(u"PlatformLangCodes", std::string("en-US;fr-FR;de-DE") + '\0');
  InitLanguageList();
  // The first language, en-US, still accepts strings, so an id is handed out before the two
  // refusals start to matter.
  fake.HiiString().RefuseSetString("fr-FR");
  fake.HiiString().RefuseSetString("de-DE");
  // Taken after InitLanguageList, so that the difference counts only the calls made by the walk.
  const UINTN before = fake.HiiString().NewStringCalls();
  const EFI_STRING_ID id = NewStringAllLanguages(kEngineHiiHandleAlias, u"refused");
  EXPECT_NE(id, kNoStringId);
  EXPECT_EQ(Stored(id, "en-US"), u"refused");
  // The first id, then one per restart: at most one restart per language
  // and the one that gives up.
  constexpr UINTN kLanguageCount = 3;
  EXPECT_LE(fake.HiiString().NewStringCalls() - before, kLanguageCount + 2);
}

TEST_F(EngineStringsTest, NewStringAllLanguagesFailsOnlyWhenTheFirstLanguageRefuses) {
  // The language list has not been built yet, so there is no first language that could supply an
  // id.
  EXPECT_EQ(NewStringAllLanguages(kEngineHiiHandleAlias, u"no list"), kNoStringId);
  PutTextVariable(u"PlatformLangCodes", std::string("xx-XX;en-US") + '\0');
  InitLanguageList();
  // "xx-XX" matches no language of the package list, so the best match is
  // the first supported one and the string is still added.
  EXPECT_NE(NewStringAllLanguages(kEngineHiiHandleAlias, u"added"), kNoStringId);
}

// The board's version record, "M.mm.bbbb.yyyy".
constexpr char kVersionText[] = "4.21.0815.2024";
// Answers for the version text record alone and leaves the outputs untouched for others. The size
// excludes the terminator: 14 for "4.21.0815.2024", so a reader has to go by the size and not by a
// final zero.
EFI_STATUS EFIAPI GetVersionRecord(UINT32 record, void** data, UINTN* size) {
  if (record != kFirmwareVersionTextRecord) return EFI_NOT_FOUND;
  *data = const_cast<char*>(kVersionText);
  *size = sizeof kVersionText - 1;
  return EFI_SUCCESS;
}

// The flag board decides whether the version protocol is installed; english and french are the
// expected string 4, title the expected string 3 in French.
struct VersionCase {
  const char* name;
  bool board;
  std::u16string english;
  std::u16string french;
  std::u16string title;
};

class VersionStringsTest : public EngineStringsTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionStringsTest, FormatsTheTemplatesInEveryLanguage) {
  // Lives on the stack, so it must be uninstalled before the test returns, or the database would
  // keep a pointer to a dead object.
  FIRMWARE_VERSION_PROTOCOL version{
      .Revision = 1, .RecordCount = 19, .Reserved = nullptr, .GetRecord = GetVersionRecord};
  EFI_HANDLE handle = nullptr;
  if (GetParam().board) {
    ASSERT_EQ(fake.Protocols().InstallProtocolInterface(&handle, &FIRMWARE_VERSION_PROTOCOL_GUID, &version),
              EFI_SUCCESS);
  }
  PutTextVariable(u"PlatformLangCodes", std::string("en-US;fr-FR") + '\0');
  InitLanguageList();
  // The templates print in hexadecimal, so the record's digits come out unchanged only if they
  // were also read as hexadecimal: 0x0815 prints as 0815, while decimal 815 would print as 032f.
  UpdateTitleAndVersionStrings();
  EXPECT_EQ(Stored(4, "en-US"), GetParam().english);
  EXPECT_EQ(Stored(4, "fr-FR"), GetParam().french);
  EXPECT_EQ(Stored(3, "fr-FR"), GetParam().title);
  // The handle is still null when the protocol was not installed, and then there is nothing to
  // remove.
  if (handle != nullptr) {
    EXPECT_EQ(fake.Protocols().UninstallProtocolInterface(handle, &FIRMWARE_VERSION_PROTOCOL_GUID, &version),
              EFI_SUCCESS);
  }
}

// The first row has no record to read, so it shows the version and year that the engine falls back
// to: 1.02.0003 and 2019.
INSTANTIATE_TEST_SUITE_P(Board, VersionStringsTest,
                         ::testing::Values(VersionCase{"WithoutTheBoardsRecord", false, u"Version 1.02.0003. (C) 2019",
                                                       u"V 1.02.0003 (2019)", u"Setup – © 2019"},
                                           VersionCase{"FromTheBoardsRecord", true, u"Version 4.21.0815. (C) 2024",
                                                       u"V 4.21.0815 (2024)", u"Setup – © 2024"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineStringsTest, WidthCountsNineteenUnitsPerNarrowCell) {
  EXPECT_EQ(GetStringWidth(u"abc"), 3 * kWidthUnitsPerColumn);
  // The Latin letter takes one column and each of the two ideographs takes two: 1 + 2 + 2 = 5.
  EXPECT_EQ(GetStringWidth(u"a日本"), 5 * kWidthUnitsPerColumn);
  // A null string is allowed and has no width.
  EXPECT_EQ(GetStringWidth(nullptr), 0u);
}

TEST_F(EngineStringsTest, RenderedTextIsOneLineOfGlyphCells) {
  RenderedText text{};
  constexpr UINT32 kForeground = 0x00FF8000;
  constexpr UINT32 kBackground = 0x00000020;
  ASSERT_EQ(RenderStringToImage(u"A中", kForeground, kBackground, text), EFI_SUCCESS);
  // The narrow glyph is 8 pixels wide and the wide one 16, so the line is 24 pixels across; "A"
  // covers columns 0 to 7 and the ideograph 8 to 23.
  EXPECT_EQ(text.Width, 24u);
  EXPECT_EQ(text.RowLength, 24u);
  // A pixel is four separate bytes in the order blue, green, red, reserved. Read as one
  // little-endian number they give 0x00RRGGBB, the form of the two colour constants.
  const auto argb = [&](UINTN x, UINTN y) {
    UINT32 value = 0;
    __builtin_memcpy(&value, &text.Pixels[y * text.RowLength + x], sizeof value);
    return value;
  };
  EXPECT_EQ(argb(0, 0), kBackground);
  EXPECT_EQ(argb(4, 9), kForeground);    // inside the narrow cell
  EXPECT_EQ(argb(8, 9), kBackground);    // the wide cell's left edge
  EXPECT_EQ(argb(16, 18), kBackground);  // the last of 19 rows is the cell's edge
  // One row above the edge and inside the wide cell, so the glyph reaches down to row 17 of rows 0
  // to 18.
  EXPECT_EQ(argb(16, 17), kForeground);
  // The caller owns the pixel buffer and must give it back to the pool.
  IgnoreStatus(fake.BootServices()->FreePool(text.Pixels));
}

}  // namespace
