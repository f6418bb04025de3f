// The look of the tree map page: three panels on the dark ground (the
// pages, the chosen page's tree, the favourites), the page's buttons under
// the tree and a bar of actions with the key help at the bottom.
#include "frontend/front_page_style.h"
#include "frontend/tree_map.h"

namespace {

using Id = StylePropertyId;
namespace Item = TreeMapItem;

// The three panels share this top and height and end at 664, which leaves 16 above the bottom bar
// at 680. kListInset is the gap between a panel's edge and its content on each side, so inner
// sizes subtract it twice.
constexpr uint32_t kPanelY = 64, kPanelHeight = 600, kListInset = 8;
// The panels stand 16 apart: this one ends at 232 and the tree's starts at 248. A change of width
// here means moving the panels to its right.
constexpr uint32_t kPagesX = 16, kPagesWidth = 216;
// The panel ends at 696, and its inner width is 432. The list is shorter than the panel to make
// room for the buttons: they start at 64 + 544 + 16 = 624 and are 40 high, which ends exactly at
// the panel's bottom, 664. The three buttons, 112, 112 and 192 wide with gaps of 8, fill the 432.
constexpr uint32_t kTreeX = 248, kTreeWidth = 448, kTreeListHeight = 544;
// Ends at 1008, so the right margin is 16, like the left one. The column's title starts at 712 + 8
// = 720, in line with the entries below it.
constexpr uint32_t kFavouritesX = 712, kFavouritesWidth = 296;
// Shared by the page buttons and the favourites; the rows of the tree are lower, at 23.
constexpr uint32_t kRowHeight = 32;

// These macros expand to a comma-separated run of table rows for one item, closed by EndOfRun.
// Further rows for the same item must therefore stand before the macro, and the use needs its own
// comma after it.
#define NORV_PANEL(item, x, w)                                                                                 \
  NORV_FRONT_BOX(item, x, kPanelY, w, kPanelHeight), StyleRow(item, Id::kBackgroundColor, FrontStyle::kPanel), \
      EndOfRun(item)
// Gives only a place and a size, for containers that set no colour of their own.
#define NORV_HOLDER(item, x, y, w, h) NORV_FRONT_BOX(item, x, y, w, h), EndOfRun(item)
// A list sits at 0, 0 because its holder already carries the inset.
#define NORV_LIST(item, w, h) NORV_FRONT_BOX(item, 0, 0, w, h), StyleRow(item, Id::kLayoutSpacingA, 4), EndOfRun(item)
// A row that takes the focus: the accent fills it and its text turns dark.
#define NORV_ROW_BUTTON(item, w)                                                                                     \
  NORV_FRONT_BOX(item, 0, 0, w, kRowHeight), StyleRow(item, Id::kFontSize, 14),                                      \
      StyleRow(item, Id::kTextColor, FrontStyle::kText), StyleRow(item, Id::kHoveredTextColor, FrontStyle::kAccent), \
      StyleRow(item, Id::kFocusedTextColor, FrontStyle::kOnAccent),                                                  \
      StyleRow(item, Id::kHoverFocusTextColor, FrontStyle::kOnAccent),                                               \
      StyleRow(item, Id::kSelectedTextColor, FrontStyle::kOnAccent),                                                 \
      StyleRow(item, Id::kDisabledTextColor, FrontStyle::kDisabled), StyleRow(item, Id::kDrawFill, 1),               \
      StyleRow(item, Id::kNormalFillColor, FrontStyle::kNoFill),                                                     \
      StyleRow(item, Id::kHoveredFillColor, FrontStyle::kNoFill),                                                    \
      StyleRow(item, Id::kFocusedFillColor, FrontStyle::kAccent),                                                    \
      StyleRow(item, Id::kHoverFocusFillColor, FrontStyle::kAccent),                                                 \
      StyleRow(item, Id::kFocusedBackgroundColor, FrontStyle::kAccent), StyleRow(item, Id::kMarginX, 8),             \
      StyleRow(item, Id::kMarginY, 7), EndOfRun(item)

// One run of rows per item id, each closed by EndOfRun, with kEndOfStyleTable as the last row.
// Positions count from the parent: the action buttons have y 12 inside the bar that starts at 680.
// The favourites list has no inset holder around it, so it carries the inset itself. Two
// containers and the expand label have a size of 0 by 0 and take up no room. Items such as
// kPageButton, kTree and kFavourite describe nodes made at run time, and all nodes with that id
// share the one run.
constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(Item::kRoot, 0, 0, 1024, 768),
    StyleRow(Item::kRoot, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(Item::kRoot),
    NORV_FRONT_BOX(0x9801, 0, 0, 1024, 52),
    StyleRow(0x9801, Id::kBackgroundColor, FrontStyle::kPanel),
    EndOfRun(0x9801),
    NORV_PANEL(0x9802, kPagesX, kPagesWidth),
    NORV_PANEL(0x9803, kTreeX, kTreeWidth),
    // Above the columns: the accent line under the title bar.
    NORV_FRONT_BOX(0x9820, 0, 52, 1024, 2),
    StyleRow(0x9820, Id::kBackgroundColor, FrontStyle::kAccent),
    EndOfRun(0x9820),
    NORV_FRONT_LABEL(0x9804, 24, 15, 400, 18, FrontStyle::kText),
    EndOfRun(0x9804),
    NORV_FRONT_LABEL(0x9805, kFavouritesX + kListInset, 15, kFavouritesWidth - 2 * kListInset, 18, FrontStyle::kAccent),
    EndOfRun(0x9805),
    NORV_HOLDER(0x9806, kPagesX + kListInset, kPanelY + kListInset, kPagesWidth - 2 * kListInset,
                kPanelHeight - 2 * kListInset),
    NORV_LIST(Item::kPageList, kPagesWidth - 2 * kListInset, kPanelHeight - 2 * kListInset),
    NORV_ROW_BUTTON(Item::kPageButton, kPagesWidth - 2 * kListInset),
    NORV_HOLDER(Item::kTrees, kTreeX + kListInset, kPanelY + kListInset, kTreeWidth - 2 * kListInset, kTreeListHeight),
    NORV_FRONT_BOX(Item::kTree, 0, 0, kTreeWidth - 2 * kListInset, kTreeListHeight),
    StyleRow(Item::kTree, Id::kLayoutSpacingA, 2),
    EndOfRun(Item::kTree),
    NORV_FRONT_BOX(Item::kNode, 0, 0, kTreeWidth - 2 * kListInset - 8, 23),
    StyleRow(Item::kNode, Id::kTextColor, FrontStyle::kText),
    EndOfRun(Item::kNode),
    NORV_FRONT_BOX(Item::kLinkNode, 0, 0, kTreeWidth - 2 * kListInset - 8, 23),
    StyleRow(Item::kLinkNode, Id::kTextColor, FrontStyle::kAccent),
    EndOfRun(Item::kLinkNode),
    NORV_HOLDER(0x980E, kTreeX + kListInset, kPanelY + kTreeListHeight + 2 * kListInset, kTreeWidth - 2 * kListInset,
                40),
    NORV_FRONT_BOX(0x9810, 0, 0, 112, 32),
    NORV_FRONT_BUTTON(0x9810, 14),
    StyleRow(0x9810, Id::kMarginY, 7),
    EndOfRun(0x9810),
    NORV_FRONT_BOX(0x9811, 120, 0, 112, 32),
    NORV_FRONT_BUTTON(0x9811, 14),
    StyleRow(0x9811, Id::kMarginY, 7),
    EndOfRun(0x9811),
    NORV_FRONT_BOX(Item::kExpandButton, 240, 0, 192, 32),
    NORV_FRONT_BUTTON(Item::kExpandButton, 14),
    StyleRow(Item::kExpandButton, Id::kMarginY, 7),
    EndOfRun(Item::kExpandButton),
    NORV_HOLDER(Item::kExpandLabel, 0, 0, 0, 0),
    // The favourites' holder is its own panel: a picture behind it would lie
    // above it.
    NORV_PANEL(Item::kFavouritesHolder, kFavouritesX, kFavouritesWidth),
    NORV_FRONT_BOX(Item::kFavouritesList, kListInset, kListInset, kFavouritesWidth - 2 * kListInset,
                   kPanelHeight - 2 * kListInset),
    StyleRow(Item::kFavouritesList, Id::kLayoutSpacingA, 4),
    EndOfRun(Item::kFavouritesList),
    // The ground that an entry returns to once the focus leaves it.
    StyleRow(Item::kFavourite, Id::kBackgroundColor, FrontStyle::kPanel),
    NORV_ROW_BUTTON(Item::kFavourite, kFavouritesWidth - 2 * kListInset),
    NORV_HOLDER(0x980F, 0, 0, 0, 0),
    NORV_FRONT_BOX(0x9819, 0, 680, 1024, 88),
    StyleRow(0x9819, Id::kBackgroundColor, FrontStyle::kPanel),
    EndOfRun(0x9819),
    NORV_FRONT_BOX(0x981B, 24, 12, 184, 36),
    NORV_FRONT_BUTTON(0x981B, 14),
    StyleRow(0x981B, Id::kMarginY, 9),
    EndOfRun(0x981B),
    NORV_FRONT_BOX(0x981C, 224, 12, 160, 36),
    NORV_FRONT_BUTTON(0x981C, 14),
    StyleRow(0x981C, Id::kMarginY, 9),
    EndOfRun(0x981C),
    NORV_FRONT_BOX(0x981D, 824, 12, 176, 36),
    NORV_FRONT_BUTTON(0x981D, 14),
    StyleRow(0x981D, Id::kMarginY, 9),
    EndOfRun(0x981D),
    NORV_FRONT_LABEL(Item::kHelp, 24, 738, 976, 14, FrontStyle::kDimText),
    EndOfRun(Item::kHelp),
    kEndOfStyleTable,
};
#undef NORV_ROW_BUTTON
#undef NORV_LIST
#undef NORV_HOLDER
#undef NORV_PANEL

}  // namespace

// The table is constant and lives as long as the program, so callers keep the pointer without
// freeing it. The same table styles the fixed rows and each node that is added later.
const StyleTableRow* TreeMapStyles() { return kStyles; }
