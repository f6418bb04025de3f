// One string set in every language of the language list, and the screen
// columns that a string takes.
#include "engine/forms_sources.h"
#include "engine/strings.h"

namespace {

constexpr CHAR16 kCarriageReturn = u'\r';
constexpr CHAR16 kLineFeed = u'\n';

UINTN Columns(const CHAR16* text) { return GetStringWidth(text) / kWidthUnitsPerColumn; }

}  // namespace

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id, const CHAR16* text) {
  for (const LanguageRecord& language : Languages.View()) {
    const EFI_STRING_ID set = SetHiiStringForLanguage(handle, id, language.Code, text);
    if (set != kNoStringId) id = set;
  }
  return id;
}

void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  // An empty text, so that what was typed does not stay readable in the
  // HII database after the control is done with it.
  if (id == 0 || id == kNoStringId) return;
  for (const LanguageRecord& language : Languages.View()) {
    static_cast<void>(SetHiiStringForLanguage(handle, id, language.Code, u""));
  }
}

UINTN GetStringWidthColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kNoStringId) return 0;
  PoolPtr<CHAR16> text(GetHiiString(handle, id, nullptr));
  return text ? Columns(text.Get()) : 0;
}

UINTN GetMultiLineWidthColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == kNoStringId) return 0;
  PoolPtr<CHAR16> text(GetHiiString(handle, id, nullptr));
  if (!text) return 0;
  UINTN widest = 0;
  CHAR16* line = text.Get();
  for (CHAR16* at = line;; ++at) {
    const bool lineEnd = at[0] == kCarriageReturn && at[1] == kLineFeed;
    if (!lineEnd && *at != 0) continue;
    const CHAR16 kept = *at;
    *at = 0;
    const UINTN columns = Columns(line);
    if (columns > widest) widest = columns;
    if (kept == 0) break;
    *at = kept;
    line = at + 2;
    ++at;
  }
  return widest;
}
