// The look of the advanced frame: a dark ground, a top and a bottom bar,
// the form pages on a panel at the left and the hardware monitor's panel at
// the right, its readouts in a two-column grid of name over value.
#include "frontend/frame_styles.h"

#include "frontend/style_table.h"

namespace {

using Id = StylePropertyId;

constexpr uint32_t kFrameItem = 0x7800, kVersionItem = 0x7806, kTopBarItem = 0x7807, kClockHolderItem = 0x7808,
                   kClockItem = 0x7809, kHotKeyListItem = 0x780C, kPageContainerItem = 0x7817, kTabListItem = 0x7818,
                   kTabItem = 0x7819, kFormPagesItem = 0x781B, kHelpItem = 0x7821, kMonitorHolderItem = 0x7822,
                   kMonitorPanelItem = 0x7823, kMonitorTitleRowItem = 0x7824, kMonitorTitleItem = 0x7826,
                   kBottomBarItem = 0x782F;
constexpr uint32_t kSectionTitleItem = 0x7827, kCellItem = 0x7828, kWideCellItem = 0x7829, kCellNameItem = 0x782A,
                   kWideCellNameItem = 0x782B, kCellValueItem = 0x782C, kWideCellValueItem = 0x782D,
                   kMonitorSeparatorItem = 0x782E;
// The holder's tick, in tenths of a second: one readout is rewritten a
// tick, and the panel shows the new values after the last of eleven.
constexpr uint32_t kMonitorTickTenths = 5;
constexpr auto kTickPeriod = static_cast<StylePropertyId>(354);
// Tab walks the frame's parts in turn: the form page, the top bar's buttons
// and the bottom bar's, so that each is reached by keyboard alone.
constexpr auto kNavigationMode = static_cast<StylePropertyId>(353);
constexpr uint32_t kTabCycles = 2;
// The hint buttons report the pointer entering and leaving them.
constexpr auto kHoverNotify = static_cast<StylePropertyId>(401);
constexpr uint32_t kPanelWidth = 236, kCellWidth = kPanelWidth / 2, kCellHeight = 44, kCellMargin = 12;

// The frame's colours: a dark ground, lighter bars and the accent of the
// focused control, as on the other screens.
constexpr uint32_t kGround = 0xFF16181A, kBar = 0xFF2B2C2D, kText = 0xFFFFFFFF, kDimText = 0xFFB4B4B4,
                   kAccent = 0xFF1CECFE, kFocusFill = 0xCC1CECFE, kRule = 0xFF4A4C4E;

#define NORV_BOX(item, x, y, w, h)                                                           \
  StyleRow(item, Id::kPosX, x), StyleRow(item, Id::kPosY, y), StyleRow(item, Id::kWidth, w), \
      StyleRow(item, Id::kHeight, h)
// A bar button: its text centred, the focus filling it with the accent
// under dark text (white on the accent would not read).
#define NORV_BAR_BUTTON(item, w)                                                                               \
  StyleRow(item, Id::kWidth, w), StyleRow(item, Id::kHeight, 30), StyleRow(item, Id::kTextAlign, 1),           \
      StyleRow(item, Id::kFontSize, 14), StyleRow(item, Id::kTextColor, kText),                                \
      StyleRow(item, Id::kHoveredTextColor, kAccent), StyleRow(item, Id::kFocusedTextColor, kGround),          \
      StyleRow(item, Id::kHoverFocusTextColor, kGround), StyleRow(item, Id::kDrawFill, 1),                     \
      StyleRow(item, Id::kNormalFillColor, 0x00000001), StyleRow(item, Id::kHoveredFillColor, 0x00000001),     \
      StyleRow(item, Id::kFocusedFillColor, kFocusFill), StyleRow(item, Id::kHoverFocusFillColor, kFocusFill), \
      EndOfRun(item)

// A readout cell: its name above its value.
#define NORV_CELL(cell, name, value, w)                                                                     \
  StyleRow(cell, Id::kWidth, w), StyleRow(cell, Id::kHeight, kCellHeight),                                  \
      StyleRow(cell, Id::kLayoutValue1, kCellMargin), StyleRow(cell, Id::kLayoutValue2, 3), EndOfRun(cell), \
      StyleRow(name, Id::kWidth, (w) - 2 * kCellMargin), StyleRow(name, Id::kHeight, 18),                   \
      StyleRow(name, Id::kFontSize, 13), StyleRow(name, Id::kTextColor, kDimText), EndOfRun(name),          \
      StyleRow(value, Id::kWidth, (w) - 2 * kCellMargin), StyleRow(value, Id::kHeight, 20),                 \
      StyleRow(value, Id::kFontSize, 15), StyleRow(value, Id::kTextColor, kText), EndOfRun(value)

constexpr StyleTableRow kStyles[] = {
    NORV_BOX(kFrameItem, 0, 0, 1024, 768),
    StyleRow(kFrameItem, Id::kBackgroundColor, kGround),
    StyleRow(kFrameItem, kNavigationMode, kTabCycles),
    EndOfRun(kFrameItem),
    NORV_BOX(kVersionItem, 20, 6, 600, 18),
    StyleRow(kVersionItem, Id::kFontSize, 12),
    StyleRow(kVersionItem, Id::kTextColor, kDimText),
    EndOfRun(kVersionItem),
    NORV_BOX(kTopBarItem, 0, 28, 1024, 44),
    StyleRow(kTopBarItem, Id::kBackgroundColor, kBar),
    EndOfRun(kTopBarItem),
    NORV_BOX(kClockHolderItem, 20, 4, 220, 36),
    EndOfRun(kClockHolderItem),
    NORV_BOX(kClockItem, 0, 0, 220, 36),
    StyleRow(kClockItem, Id::kFontSize, 16),
    StyleRow(kClockItem, Id::kTextColor, kText),
    // The clock opens the date and time dialog; it draws no fill, so its
    // focus turns its figures to the accent.
    StyleRow(kClockItem, Id::kHoveredTextColor, kAccent),
    StyleRow(kClockItem, Id::kFocusedTextColor, kAccent),
    EndOfRun(kClockItem),
    NORV_BOX(kHotKeyListItem, 534, 7, 480, 30),
    EndOfRun(kHotKeyListItem),
    StyleRow(0x7812, kHoverNotify, 1),
    NORV_BAR_BUTTON(0x7812, 90),
    StyleRow(0x780F, kHoverNotify, 1),
    NORV_BAR_BUTTON(0x780F, 130),
    StyleRow(0x7813, kHoverNotify, 1),
    NORV_BAR_BUTTON(0x7813, 140),
    StyleRow(0x780D, kHoverNotify, 1),
    NORV_BAR_BUTTON(0x780D, 100),
    NORV_BOX(kPageContainerItem, 0, 80, 764, 640),
    EndOfRun(kPageContainerItem),
    NORV_BOX(kTabListItem, 20, 0, 724, 40),
    EndOfRun(kTabListItem),
    NORV_BOX(kFormPagesItem, 20, 52, 724, 500),
    EndOfRun(kFormPagesItem),
    NORV_BOX(kHelpItem, 20, 564, 724, 70),
    StyleRow(kHelpItem, Id::kFontSize, 13),
    StyleRow(kHelpItem, Id::kTextColor, kDimText),
    EndOfRun(kHelpItem),
    NORV_BOX(kMonitorHolderItem, 772, 80, kPanelWidth, 640),
    StyleRow(kMonitorHolderItem, Id::kBackgroundColor, kBar),
    StyleRow(kMonitorHolderItem, kTickPeriod, kMonitorTickTenths),
    EndOfRun(kMonitorHolderItem),
    NORV_BOX(kMonitorPanelItem, 0, 0, kPanelWidth, 640),
    StyleRow(kMonitorPanelItem, Id::kLayoutValue4, 6),
    EndOfRun(kMonitorPanelItem),
    NORV_BOX(kMonitorTitleRowItem, 0, 0, kPanelWidth, 36),
    StyleRow(kMonitorTitleRowItem, Id::kLayoutValue1, kCellMargin),
    StyleRow(kMonitorTitleRowItem, Id::kLayoutValue2, 8),
    EndOfRun(kMonitorTitleRowItem),
    NORV_BOX(kMonitorTitleItem, 12, 8, 212, 22),
    StyleRow(kMonitorTitleItem, Id::kFontSize, 18),
    StyleRow(kMonitorTitleItem, Id::kTextColor, kAccent),
    EndOfRun(kMonitorTitleItem),
    NORV_BOX(kSectionTitleItem, 12, 8, 212, 20),
    StyleRow(kSectionTitleItem, Id::kFontSize, 14),
    StyleRow(kSectionTitleItem, Id::kTextColor, kAccent),
    EndOfRun(kSectionTitleItem),
    NORV_CELL(kCellItem, kCellNameItem, kCellValueItem, kCellWidth),
    NORV_CELL(kWideCellItem, kWideCellNameItem, kWideCellValueItem, kPanelWidth),
    NORV_BOX(kMonitorSeparatorItem, 0, 0, kPanelWidth, 1),
    StyleRow(kMonitorSeparatorItem, Id::kBackgroundColor, kRule),
    EndOfRun(kMonitorSeparatorItem),
    NORV_BOX(kBottomBarItem, 0, 730, 1024, 38),
    StyleRow(kBottomBarItem, Id::kBackgroundColor, kBar),
    EndOfRun(kBottomBarItem),
    NORV_BAR_BUTTON(0x7832, 150),
    NORV_BAR_BUTTON(0x7834, 150),
    StyleRow(0x7835, kHoverNotify, 1),
    NORV_BAR_BUTTON(0x7835, 150),
    kEndOfStyleTable,
};

// The item button's own property: a tab opens its page as it takes the
// focus, so that left and right walk the pages.
constexpr auto kActivateOnFocus = static_cast<StylePropertyId>(392);

// A tab: the page's title, the accent under the focus.
constexpr StyleTableRow kTabStyles[] = {
    StyleRow(kTabItem, kActivateOnFocus, 1),
    NORV_BAR_BUTTON(kTabItem, 120),
    kEndOfStyleTable,
};
#undef NORV_CELL
#undef NORV_BAR_BUTTON
#undef NORV_BOX

}  // namespace

const StyleTableRow* AdvancedFrameStyles() { return kStyles; }
const StyleTableRow* MenuTabStyles() { return kTabStyles; }
