// The foot of a message box: a separator, then the buttons with the
// selected one highlighted, or a percentage bar with its figure.
#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/strings.h"
#include "platform/owned.h"
#include "textui/built_opcodes.h"
#include "textui/message_box_parts.h"
#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_measure.h"

namespace {

// Paints the foot of a message box from its Type, Selected and Percentage. DrawMessageBoxButtons
// finds the two rows, draws the separator and hands over to the painter for the type. Labels all
// go through DrawLabel, which cuts them to ten cells. The foot reads the box's final position and
// height, so it has to be drawn after the frame.
constexpr UINT8 kSelectedAttribute = 0x0F;
constexpr UINTN kLabelCells = 10;
constexpr EFI_STRING_ID kOkStringId = 56;
constexpr EFI_STRING_ID kCancelStringId = 57;
constexpr EFI_STRING_ID kYesStringId = 58;
constexpr EFI_STRING_ID kNoButtonStringId = 59;
constexpr UINT64 kFullPercentage = 100;
constexpr UINT8 kBarForeground = 0x03;
constexpr const CHAR16* kBarCell = u"\u2588";

struct FootRows {
  UINT32 Separator;
  UINT32 Buttons;
};
// Counts up from the bottom frame. In a box of 9 rows the separator is on row 6, the buttons on
// row 7 and the frame on row 8. The height must be at least 3, which DrawMessageBoxButtons checks.
FootRows FootOf(const MessageBoxControl& box) {
  return {.Separator = box.Top + box.Height - 3u, .Buttons = box.Top + box.Height - 2u};
}

void DrawSeparator(const MessageBoxControl& box, UINT32 row) {
  DrawStringAt(box.Left, row, u"\u251C", CellAttribute(box));
  // The end cells are left to the two tees, which join the line to the frame. Adding to i instead
  // of subtracting from Width avoids a wrap for a width of 0.
  for (UINT32 i = 1; i + 1 < box.Width; ++i) DrawStringAt(box.Left + i, row, u"\u2500", CellAttribute(box));
  DrawStringAt(box.Left + box.Width - 1u, row, u"\u2524", CellAttribute(box));
}

// The label cut to the cells of a button; its width in cells.
UINT8 DrawLabel(EFI_HII_HANDLE handle, EFI_STRING_ID id, UINT32 column, UINT32 row, UINT8 attribute) {
  PoolPtr<CHAR16> label(GetHiiString(handle, id, nullptr));
  // A missing string draws nothing and reports a width of 0.
  if (!label) return 0;
  const TextView text = TextView(label.Get()).substr(0, FittingChars(TextView(label.Get()), kLabelCells));
  DrawTextAt(column, row, text, attribute);
  return static_cast<UINT8>(TextCellWidth(text));
}

UINT8 ButtonAttribute(const MessageBoxControl& box, UINT8 button) {
  return box.Selected == button ? kSelectedAttribute : CellAttribute(box);
}

// The first label belongs to choice 0 and the second to choice 1, the values that the arrow keys
// store in Selected. Each starts two cells before a third of the width: in a box 30 wide, at
// columns 8 and 18 from its left edge.
void DrawPair(MessageBoxControl& box, UINT32 row, EFI_STRING_ID first, EFI_STRING_ID second) {
  const UINT32 third = box.Width / 3u;
  box.FirstLabelCells = DrawLabel(kEngineHiiHandleAlias, first, box.Left + third - 2, row, ButtonAttribute(box, 0));
  box.SecondLabelCells =
      DrawLabel(kEngineHiiHandleAlias, second, box.Left + 2 * third - 2, row, ButtonAttribute(box, 1));
}

// Each option in a slot of its own, centred in it.
void DrawOptions(const MessageBoxControl& box, UINT32 row) {
  if (box.Options == nullptr || box.OptionCount == 0) return;
  // Division drops the remainder, so spare columns stay at the right. A box 44 wide with 3 options
  // has slots of 14, and a label of 6 cells is moved in by 4.
  const UINT32 slot = box.Width / box.OptionCount;
  const EFI_HII_HANDLE handle = StringsHandleOf(box.Record);
  for (UINT16 i = 0; i < box.OptionCount; ++i) {
    // Uses the same limit as DrawLabel, so that a long label is centred by the width it is really
    // drawn with.
    const UINTN cells = std::min(GetStringWidthColumns(handle, box.Options[i]), kLabelCells);
    const UINT32 inset = cells < slot ? static_cast<UINT32>((slot - cells) / 2) : 0;
    DrawLabel(handle, box.Options[i], box.Left + i * slot + inset, row, ButtonAttribute(box, static_cast<UINT8>(i)));
  }
}

// The largest bar that a whole number of percent steps fills evenly.
UINT32 BarCells(UINT32 room) {
  for (UINT32 cells = room; cells > 1; --cells) {
    // Remainders of 99 and 98 are accepted as well as 100. For a room of 43 the search runs down
    // to 33, which divides 99, and the step becomes 3 percent.
    if (100 % cells == 0 || 99 % cells == 0 || 98 % cells == 0) return cells;
  }
  // Reached for a room of 0 or 1; returning 1 keeps the caller's division valid.
  return 1;
}

void DrawPercentage(const MessageBoxControl& box, FootRows rows) {
  if (box.Width < 3) return;
  const UINT64 percent = std::min(box.Percentage, kFullPercentage);
  std::array<CHAR16, 8> figure{};
  FormatString(figure.data(), figure.size(), u"%d%%", static_cast<UINT32>(percent));
  const UINTN figureCells = TextCellWidth(TextView(figure.data()));
  // The figure is written over the middle of the separator line, so the separator has to be drawn
  // first.
  DrawStringAt(box.Left + static_cast<UINT32>((box.Width - figureCells) / 2), rows.Separator, figure.data(),
               CellAttribute(box));
  const UINT32 room = box.Width - 2u;
  const UINT32 step = static_cast<UINT32>(kFullPercentage / BarCells(room));
  UINT32 filled = 0;
  // The counted steps may cover fewer cells than the room has, so a full bar is set directly
  // instead of being counted.
  if (percent == kFullPercentage) {
    filled = room;
  } else {
    // Each step fills its cell as soon as it begins. With a step of 3, 1 percent shows one cell, 4
    // percent two and 50 percent seventeen.
    for (UINT64 k = 0; k < percent; ++k) filled += k % step == 0 ? 1 : 0;
  }
  const auto attribute = static_cast<UINT8>(box.Background | kBarForeground);
  for (UINT32 i = 0; i < std::min(filled, room); ++i) DrawStringAt(box.Left + 1 + i, rows.Buttons, kBarCell, attribute);
}

}  // namespace

void DrawMessageBoxButtons(MessageBoxControl& box) {
  const MessageBoxButtons buttons = ButtonsOf(box.Type);
  // In a box of fewer than 3 rows the foot would lie above its top.
  if (buttons == MessageBoxButtons::None || box.Height < 3) return;
  const FootRows rows = FootOf(box);
  DrawSeparator(box, rows.Separator);
  switch (buttons) {
    case MessageBoxButtons::Ok:
      // The only button is highlighted whatever Selected holds.
      box.FirstLabelCells =
          DrawLabel(kEngineHiiHandleAlias, kOkStringId, box.Left + box.Width / 2u, rows.Buttons, kSelectedAttribute);
      break;
    case MessageBoxButtons::OkCancel:
      DrawPair(box, rows.Buttons, kOkStringId, kCancelStringId);
      break;
    case MessageBoxButtons::YesNo:
      DrawPair(box, rows.Buttons, kYesStringId, kNoButtonStringId);
      break;
    case MessageBoxButtons::Options:
      DrawOptions(box, rows.Buttons);
      break;
    case MessageBoxButtons::Percentage:
      DrawPercentage(box, rows);
      break;
    case MessageBoxButtons::None:
      break;
  }
}
