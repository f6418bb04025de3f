// Drawing the list box: the window of items that follows the selection,
// separators, greyed items, and a scroll bar when the list is longer than
// the screen allows.
#include <algorithm>

#include "engine/strings.h"
#include "platform/owned.h"
#include "textui/built_opcodes.h"
#include "textui/list_box_parts.h"
#include "textui/screen.h"
#include "textui/text_draw.h"
#include "textui/text_measure.h"

namespace {

// Paints a list box over its popup frame and records in the control which items the screen now
// shows. DrawListBox draws the frame, decides on the scroll bar, moves the window of visible
// items, and only then paints the bar and the rows. That order matters, because the painting reads
// ScrollBarShown, FirstVisible and LastVisible from the control. WidestLegendLine stands apart: it
// measures text and draws nothing.
constexpr UINT8 kSelectedAttribute = 0x0F;
constexpr UINT8 kGreyForeground = 0x07;
constexpr UINT32 kItemIndent = 2;
constexpr UINT32 kItemMargin = 4;
// Lists longer than the screen less this many rows scroll.
constexpr UINT32 kRowsBesideScrollingList = 12;
constexpr UINT32 kDirtyAbove = 2;
constexpr UINT32 kDirtyBelow = 3;

// Keeps the selection inside the window of visible rows.
void FollowSelection(ListBoxControl& list, UINT32 rows, UINT32 listed) {
  const UINT32 selected = list.Selected;
  UINT32 first = list.FirstVisible;
  if (selected < first) {
    first = selected;
  } else if (selected >= first + rows) {
    const bool next = selected == first + rows;
    // One step past the bottom scrolls by a single row. A longer jump puts the selection on the
    // top row, unless too few items follow to fill the window; then it lands on the bottom row.
    // With 5 rows, 20 items and first at 0, selecting 5 gives first 1, selecting 9 gives 9, and
    // selecting 18 gives 14.
    first = next || selected + rows > listed ? selected + 1 - rows : selected;
  }
  list.FirstVisible = static_cast<UINT16>(first);
  // LastVisible is inclusive. The minimum stops it at the last listed item when the list is
  // shorter than the window.
  list.LastVisible = static_cast<UINT16>(std::min(first + rows, listed) - 1);
}

void DrawScrollBar(const ListBoxControl& list, UINT32 listed) {
  const UINT32 column = list.Left + list.Width - 2u;
  const UINT8 attribute = CellAttribute(list);
  DrawStringAt(column, list.Top + 1u, u"\u25B2", attribute);
  DrawStringAt(column, list.Top + list.Height - 2u, u"\u25BC", attribute);
  const UINT32 track = list.Height - 2u;
  const UINT32 thumbTop = track * list.FirstVisible / listed + list.Top + 2;
  const UINT32 thumbBottom = track * list.LastVisible / listed + list.Top + 2;
  // The arrows hold the first and last rows inside the frame, so the track covers just the rows
  // between them.
  for (UINT32 row = list.Top + 2u; row + 2 < list.Top + list.Height + 0u; ++row) {
    const bool thumb = row >= thumbTop && row <= thumbBottom;
    DrawStringAt(column, row, thumb ? u"\u2588" : u"\u2591", attribute);
  }
}

void DrawSeparatorRow(const ListBoxControl& list, UINT32 row) {
  const UINT8 attribute = CellAttribute(list);
  DrawStringAt(list.Left, row, u"\u251C", attribute);
  // With a scroll bar the line stops one column earlier and gets no right tee, because the bar
  // occupies the column beside the frame.
  const UINT32 end = list.Left + list.Width - (list.ScrollBarShown != 0 ? 2u : 1u);
  for (UINT32 column = list.Left + 1u; column < end; ++column) DrawStringAt(column, row, u"\u2500", attribute);
  if (list.ScrollBarShown == 0) DrawStringAt(end, row, u"\u2524", attribute);
}

UINT8 ItemAttribute(const ListBoxControl& list, const PostMenuItem& item, bool selected) {
  // Grey wins over the selection, so a greyed item is not highlighted even when it is the selected
  // one.
  if (item.Kind == PostMenuItemKind::Greyed) return static_cast<UINT8>(list.Background | kGreyForeground);
  return selected ? kSelectedAttribute : CellAttribute(list);
}

// The item's text cut to the room of a row, padded so that the selection
// shows as a bar of even length.
void DrawItem(const ListBoxControl& list, UINT16 index, UINT32 row, UINT32 room) {
  const PostMenuItem& item = list.Items[index];
  // The separator id has its meaning only in menu mode; in other lists an item with this id is
  // drawn as text.
  if (list.MenuMode != 0 && item.StringId == kMenuSeparatorId) {
    DrawSeparatorRow(list, row);
    return;
  }
  const UINT8 attribute = ItemAttribute(list, item, index == list.Selected);
  // The row is filled before its string is fetched, so an item whose string cannot be read still
  // wipes the old row and shows the selection.
  FillRectangle(list.Left + kItemIndent, row, room, 1, attribute);
  PoolPtr<CHAR16> text(GetHiiString(StringsHandleOf(list.Record), item.StringId, nullptr));
  if (!text) return;
  const TextView view(text.Get());
  DrawTextAt(list.Left + kItemIndent, row, view.substr(0, FittingChars(view, room)), attribute);
}

}  // namespace

UINTN WidestLegendLine(const CHAR16* legend) {
  UINTN widest = 0;
  for (TextView rest = legend == nullptr ? TextView() : TextView(legend); !rest.empty();) {
    // Without a further line break find_first_of returns the largest value, which the minimum
    // turns into the length of the rest.
    const UINTN end = std::min(rest.find_first_of(u"\r\n"), rest.size());
    widest = std::max(widest, TextCellWidth(rest.substr(0, end)));
    rest.remove_prefix(end);
    // CR LF counts as one break. Either branch drops at least one character, so the loop ends.
    if (rest.starts_with(u"\r\n")) {
      rest.remove_prefix(2);
    } else if (!rest.empty()) {
      rest.remove_prefix(1);
    }
  }
  return widest;
}

EFI_STATUS DrawListBox(BaseObject* object) {
  auto& list = *static_cast<ListBoxControl*>(object);
  IgnoreStatus(PopupBoxControlDraw(object));
  const UINT32 listed = ListedItemCount(list);
  // The frame is already drawn here. Leaving now also keeps the row and item counts above zero for
  // the code below, which subtracts one from their minimum.
  if (list.Items == nullptr || listed == 0 || list.Height <= 2) return EFI_SUCCESS;
  const UINT32 rows = list.Height - 2u;
  // The first test keeps the unsigned subtraction from wrapping on a very small screen. With 25
  // screen rows, 13 items show no bar and 14 do.
  list.ScrollBarShown = ScreenRows > kRowsBesideScrollingList && listed > ScreenRows - kRowsBesideScrollingList;
  FollowSelection(list, rows, listed);
  if (list.ScrollBarShown != 0) DrawScrollBar(list, listed);
  // ScrollBarShown is 0 or 1 and so counts as the bar's column: a width of 30 leaves 26 cells, or
  // 25 with the bar. A box too narrow gets 0 instead of a wrapped value.
  const UINT32 room =
      list.Width > kItemMargin + list.ScrollBarShown ? list.Width - kItemMargin - list.ScrollBarShown : 0;
  for (UINT16 index = list.FirstVisible; index <= list.LastVisible; ++index) {
    DrawItem(list, index, list.Top + 1u + (index - list.FirstVisible), room);
  }
  const UINT32 first = list.Top > kDirtyAbove ? list.Top - kDirtyAbove : 0;
  MarkRowsDirty(first, std::min<UINT32>(list.Top + list.Height + kDirtyBelow, ScreenRows - 1));
  return EFI_SUCCESS;
}
