// Titles and legends of the popups. A title is centred over the whole
// screen in the cells' own attributes; what does not fit the box is cut and
// ends in dots, so that the box's width always tells where it ends.
#include "textui/popup_lines.h"

#include <algorithm>
#include <string_view>

#include "platform/owned.h"
#include "platform/uefi/ifr_opcodes.h"
#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_measure.h"

namespace {

inline constexpr std::u16string_view kEllipsis = u"...";
// A cut title keeps the cells of its box less a blank on either side, the
// dots and a cell to spare.
inline constexpr UINTN kTitleCutCells = 4;
// A legend line has the frame on either side.
inline constexpr UINT32 kLegendFrameCells = 2;
inline constexpr UINT32 kLegendCutCells = 5;
// Wrapped titles start inside the frame and a blank.
inline constexpr UINT32 kWrappedTitleIndent = 2;
inline constexpr UINT32 kWrappedTitleMargin = 3;

UINT8 OpcodeOf(const BaseControl& control) {
  return control.Record.Opcode == 0 ? 0 : *reinterpret_cast<const UINT8*>(control.Record.Opcode);
}
bool OpcodeIs(const BaseControl& control, IfrOpcode opcode) { return OpcodeOf(control) == static_cast<UINT8>(opcode); }

// Option lists and the texts of links and strings come with colour
// sequences that a title shows no colours for.
bool StripsColours(const BaseControl& control) {
  return TypeOf(control.Record) == ControlType::OneOf || OpcodeIs(control, IfrOpcode::Ref) ||
         OpcodeIs(control, IfrOpcode::String);
}
// A password or string prompt may be long; it is wrapped, not cut.
bool WrapsTitle(const BaseControl& control) {
  return OpcodeIs(control, IfrOpcode::Password) || OpcodeIs(control, IfrOpcode::String);
}

void DrawCentredTitle(const PopupBoxControl& box, UINT32 row, TextView text) {
  const bool cut = TextCellWidth(text) > box.Width;
  if (cut) {
    const UINTN fitting = FittingChars(text, box.Width);
    const UINTN kept = fitting > kTitleCutCells ? fitting - kTitleCutCells : 0;
    text = text.substr(0, kept > kEllipsis.size() ? kept - kEllipsis.size() : 0);
  }
  const UINTN cells = TextCellWidth(text) + (cut ? kEllipsis.size() : 0) + 2;
  auto column = static_cast<UINT32>(cells < ScreenColumns ? (ScreenColumns - cells) / 2 : 0);
  DrawTextAt(column, row, u" ", 0);
  DrawTextAt(++column, row, text, 0);
  column += static_cast<UINT32>(TextCellWidth(text));
  if (cut) DrawTextAt(column, row, kEllipsis, 0);
  DrawTextAt(column + static_cast<UINT32>(cut ? kEllipsis.size() : 0), row, u" ", 0);
}

// The line that starts the text, and where the next one starts.
TextView NextLine(TextView& rest) {
  const UINTN end = std::min(rest.find_first_of(u"\r\n"), rest.size());
  const TextView line = rest.substr(0, end);
  UINTN next = end;
  if (next < rest.size()) next += rest.substr(next, 2) == u"\r\n" ? 2 : 1;
  rest.remove_prefix(next);
  return line;
}

}  // namespace

void DrawPopupTitleLine(const PopupBoxControl& box, UINT32 row, const CHAR16* text) {
  if (text == nullptr || row >= ScreenRows) return;
  PoolPtr<CHAR16> stripped;
  if (StripsColours(box)) {
    stripped.Reset(StripColorEscapes(text));
    if (stripped.Get() != nullptr) text = stripped.Get();
  }
  if (WrapsTitle(box)) {
    if (box.Width > kWrappedTitleMargin)
      DrawWrappedText(box.Left + kWrappedTitleIndent, row, box.Width - kWrappedTitleMargin, 1, text, 0);
    return;
  }
  DrawCentredTitle(box, row, text);
}

UINT32 CountLegendLines(const CHAR16* legend) {
  if (legend == nullptr) return 0;
  UINT32 lines = 0;
  for (TextView rest = legend; !rest.empty(); ++lines) (void)NextLine(rest);
  return lines;
}

void DrawLegendLines(const PopupBoxControl& box, UINT32 first) {
  if (box.Legend == nullptr || box.Width <= kLegendCutCells) return;
  TextView rest = box.Legend;
  for (UINT32 row = first; !rest.empty() && row < ScreenRows; ++row) {
    TextView line = NextLine(rest);
    const bool cut = TextCellWidth(line) > box.Width - kLegendFrameCells;
    if (cut) line = line.substr(0, FittingChars(line, box.Width - kLegendCutCells));
    DrawTextAt(box.Left + 1, row, line, 0);
    if (cut) DrawTextAt(box.Left + 1 + static_cast<UINT32>(TextCellWidth(line)), row, kEllipsis, 0);
  }
}
