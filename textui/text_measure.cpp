#include "textui/text_measure.h"

#include <algorithm>

#include "engine/strings.h"
#include "engine/text_codes.h"
#include "textui/text_draw.h"

namespace {

constexpr UINTN kWideGlyphCells = 2;

bool StartsEscape(TextView text) { return text.size() >= 2 && text[0] == kEscape && text[1] == u'['; }

}  // namespace

bool IsWideGlyph(CHAR16 character) {
  const CHAR16 one[] = {character, u'\0'};
  return GetStringWidth(one) / kWidthUnitsPerColumn >= kWideGlyphCells;
}

constexpr UINTN kLongestEscape = 11;

UINTN EscapeLength(TextView text) {
  if (!StartsEscape(text)) return 0;
  // The parser reads a terminated string: give it the sequence's longest
  // possible head (ESC, "[", eight characters, "m") and no more of the view.
  CHAR16 head[kLongestEscape + 1] = {};
  const UINTN headLength = std::min<UINTN>(text.size(), kLongestEscape);
  for (UINTN i = 0; i < headLength; ++i) head[i] = text[i];
  ColorEscape ignored;
  const UINTN closing = ParseColorEscapeSequence(head, ignored);
  if (closing == 0 || closing >= text.size()) return 2;
  return closing + 1;
}

UINTN TextCellWidth(TextView text) {
  UINTN cells = 0;
  for (UINTN i = 0; i < text.size();) {
    if (const UINTN escape = EscapeLength(text.substr(i))) {
      i += escape;
    } else if (IsGlyphMarker(text[i++])) {
      continue;
    } else {
      cells += IsWideGlyph(text[i - 1]) ? kWideGlyphCells : 1;
    }
  }
  return cells;
}

UINTN FittingChars(TextView text, UINTN cells) {
  UINTN used = 0;
  UINTN i = 0;
  while (i < text.size()) {
    if (const UINTN escape = EscapeLength(text.substr(i))) {
      i += escape;
      continue;
    }
    const UINTN width = IsGlyphMarker(text[i]) ? 0 : IsWideGlyph(text[i]) ? kWideGlyphCells : 1;
    if (used + width > cells) break;
    used += width;
    ++i;
  }
  return i;
}

UINTN TextCellWidth(const CHAR16* text) { return text == nullptr ? 0 : TextCellWidth(TextView(text)); }

UINT16 CharsFittingWidth(const CHAR16* text, UINTN cells) {
  if (text == nullptr) return 0;
  return static_cast<UINT16>(std::min<UINTN>(FittingChars(TextView(text), cells), 0xFFFF));
}
