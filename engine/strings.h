// HII strings: reading a string in the best language with its fallbacks,
// writing one into one or every language, the list of languages offered to
// the user, and the measuring and rendering of text.
#pragma once

#include <span>
#include <string_view>

#include "platform/uefi/graphics_output.h"
#include "platform/uefi/hii.h"

inline constexpr EFI_STRING_ID kNoStringId = 0xFFFF;
inline constexpr EFI_STRING_ID kLanguageNameStringId = 1;

// One language offered to the user. The name is string 1 of the engine's
// package list read in that language; NameId shows it in every language.
struct LanguageRecord {
  char* AsciiCode;
  CHAR16* Code;
  CHAR16* Name;
  EFI_STRING_ID NameId;
};
struct LanguageList {
  LanguageRecord* Records;
  UINTN Count;
  std::span<const LanguageRecord> View() const { return {Records, Records == nullptr ? 0 : Count}; }
};
extern constinit LanguageList Languages;

// The best supported language for the candidates, tried in order: a
// candidate matches a supported code that it begins, up to a "-"; failing
// that its last subtag is cut off and the shorter code is tried.
std::string_view BestLanguage(std::string_view supported, std::span<const std::string_view> candidates);

// A new pool copy of the string, or NULL. `handle` may be
// kEngineHiiHandleAlias; `language` NULL reads in the platform language.
CHAR16* GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* language);
// The language of string reads without a language is kept from the first
// read; the front end forgets it when the user changes the language.
void ForgetStringLanguage();

// GetString semantics: EFI_BUFFER_TOO_SMALL with the size needed.
EFI_STATUS ReadHiiStringBestLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINTN* size, CHAR16* buffer);
EFI_STATUS ReadHiiStringCachedLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, UINTN* size,
                                       CHAR16* buffer);
EFI_STATUS GetStringAnySupportedLanguage(std::string_view supported, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                         UINTN* size, CHAR16* buffer);
// The package list's ";"-separated languages in a new pool block, or NULL.
char* GetSupportedLanguages(EFI_HII_HANDLE handle);
// The cached "PlatformLang", read again when asked; "en-US" when unreadable.
const char* GetPlatformLanguage(bool refresh);

// The string id, or kNoStringId. Id 0 adds a new string.
EFI_STRING_ID SetHiiStringForLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* language,
                                      const CHAR16* text);
// Adds the text under one id in every language of the language list.
EFI_STRING_ID NewStringAllLanguages(EFI_HII_HANDLE handle, const CHAR16* text);
// Sets the text under `id` in every language of the language list, in list
// order; id 0 makes the first language add the string. The id in use after
// the last language that took the text.
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* text);
// Blanks the string in every language (typed secrets must not stay behind).
void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// The screen columns of the string; of its widest line for the multi-line
// form, where lines end at CR LF. 0 for id 0xFFFF or a missing string.
UINTN GetStringWidthColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
UINTN GetMultiLineWidthColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// Sets a formatted text as the string in every language of the package list.
template <typename... Args>
void SetHiiStringPrintf(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* format, Args... args);

void InitLanguageList();
// Frees the list; console start and the POST handshake both rebuild it.
void ReleaseLanguageList();

// Renders one line of text into a new pool bitmap of width x line height.
struct RenderedText {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Pixels;
  UINTN Width;
  UINTN RowLength;
};
EFI_STATUS RenderStringToImage(const CHAR16* text, UINT32 foreground, UINT32 background, RenderedText& out);

// The text's width in units of 19 per narrow glyph: a narrow 8-pixel glyph
// counts 19, so callers divide by 19 to get text columns.
inline constexpr UINTN kWidthUnitsPerColumn = 19;
UINTN GetStringWidth(const CHAR16* text);
// Frees the glyph-width cache; the engine's clean-up runs it.
void ReleaseGlyphWidthCache();

// -- Implementation of SetHiiStringPrintf.
#include "engine/format.h"

inline constexpr UINTN kPrintfStringChars = 2048;
void SetStringInEveryLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* text);
CHAR16* AllocatePrintfBuffer();
void FreePrintfBuffer(CHAR16* buffer);

template <typename... Args>
void SetHiiStringPrintf(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* format, Args... args) {
  CHAR16* text = AllocatePrintfBuffer();
  if (text == nullptr) return;
  FormatString(text, kPrintfStringChars, format, args...);
  SetStringInEveryLanguage(handle, id, text);
  FreePrintfBuffer(text);
}
