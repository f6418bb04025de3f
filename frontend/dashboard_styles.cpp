// The dashboard's look: panels on the dark ground on an 8-pixel grid, titles
// in the accent, readouts large and white, the keys in the header.
#include "frontend/dashboard.h"
#include "frontend/dashboard_parts.h"
#include "frontend/front_page_style.h"

namespace {

using Id = StylePropertyId;
constexpr auto kVerticalAlign = static_cast<StylePropertyId>(328);
constexpr uint32_t kFrame = 0xFF4A4C4E;
constexpr uint32_t kTitleSize = 18, kTextSize = 14, kSmallSize = 13, kReadingSize = 24;

// A fixed box of text: one line, or as many as the height holds.
#define NORV_TEXT(item, x, y, w, h, font, colour)                                                                \
  NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kFontSize, font), StyleRow(item, Id::kTextColor, colour), \
      StyleRow(item, Id::kTextAlign, 0)
// A panel: the lighter ground of a group.
#define NORV_PANEL(item, x, y, w, h) \
  NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kBackgroundColor, FrontStyle::kPanel)
// A container that stacks its children downwards with a gap.
#define NORV_STACK(item, x, y, w, h, gap) NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kLayoutValue4, gap)
#define NORV_BUTTON(item, x, y, w, h, font) \
  NORV_FRONT_BOX(item, x, y, w, h), NORV_FRONT_BUTTON(item, font), StyleRow(item, kVerticalAlign, 1)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(DashboardItem::kRoot, 0, 0, 1024, 768),
    EndOfRun(DashboardItem::kRoot),
    NORV_FRONT_BOX(0xB802, 0, 0, 1024, 768),
    StyleRow(0xB802, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(0xB802),
    // The header: the name and the mode, the clock, and the keys.
    NORV_PANEL(0xB808, 0, 0, 1024, 72),
    EndOfRun(0xB808),
    NORV_TEXT(0xB804, 24, 20, 80, 32, 24, FrontStyle::kAccent),
    EndOfRun(0xB804),
    NORV_TEXT(0xB805, 112, 26, 320, 24, kTitleSize, FrontStyle::kText),
    EndOfRun(0xB805),
    NORV_FRONT_BOX(0xB80A, 800, 10, 200, 52),
    StyleRow(0xB80A, Id::kFontSize, kSmallSize),
    StyleRow(0xB80A, Id::kTextColor, FrontStyle::kText),
    EndOfRun(0xB80A),
    // The keys, in the bottom bar beside its buttons.
    NORV_TEXT(0xB80B, 24, 18, 456, 20, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB80B),
    // Processor, memory and the live readings.
    NORV_PANEL(0xB81A, 16, 88, 696, 136),
    EndOfRun(0xB81A),
    NORV_STACK(0xB81B, 16, 8, 264, 124, 2),
    EndOfRun(0xB81B),
    NORV_TEXT(0xB81C, 0, 0, 264, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB81C),
    NORV_TEXT(0xB81D, 0, 0, 264, 18, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB81D),
    NORV_TEXT(0xB81E, 0, 0, 264, 36, kTextSize, FrontStyle::kText),
    EndOfRun(0xB81E),
    NORV_TEXT(0xB81F, 0, 0, 264, 18, kTextSize, FrontStyle::kText),
    EndOfRun(0xB81F),
    NORV_TEXT(0xB820, 0, 0, 264, 18, kTextSize, FrontStyle::kText),
    EndOfRun(0xB820),
    NORV_FRONT_BOX(DashboardItem::kTemperatureBlock, 296, 8, 208, 124),
    EndOfRun(DashboardItem::kTemperatureBlock),
    NORV_TEXT(0xB822, 0, 0, 208, 20, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB822),
    NORV_TEXT(DashboardItem::kCpuTemperature, 0, 20, 208, 32, kReadingSize, FrontStyle::kText),
    EndOfRun(DashboardItem::kCpuTemperature),
    // The graphs draw on their own layer, under their content layer: a
    // background there would hide them, so they are framed instead.
    NORV_FRONT_BOX(DashboardItem::kHistory, 0, 56, 200, 64),
    StyleRow(DashboardItem::kHistory, Id::kDrawBorder, 1),
    StyleRow(DashboardItem::kHistory, Id::kNormalBorderColor, kFrame),
    EndOfRun(DashboardItem::kHistory),
    NORV_FRONT_BOX(DashboardItem::kVoltageBlock, 520, 8, 168, 124),
    EndOfRun(DashboardItem::kVoltageBlock),
    NORV_TEXT(0xB827, 0, 0, 168, 20, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB827),
    NORV_TEXT(0xB828, 0, 20, 168, 30, 20, FrontStyle::kText),
    EndOfRun(0xB828),
    NORV_TEXT(0xB829, 0, 60, 168, 20, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB829),
    NORV_TEXT(0xB82A, 0, 80, 168, 30, 20, FrontStyle::kText),
    EndOfRun(0xB82A),
    // Memory slots and SATA ports.
    NORV_PANEL(0xB82B, 16, 232, 696, 200),
    EndOfRun(0xB82B),
    NORV_STACK(0xB82C, 16, 8, 328, 188, 2),
    EndOfRun(0xB82C),
    NORV_TEXT(0xB82D, 0, 0, 328, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB82D),
    NORV_TEXT(0xB82E, 0, 0, 328, 18, kSmallSize, FrontStyle::kText),
    EndOfRun(0xB82E),
    NORV_FRONT_BOX(0xB83C, 360, 8, 328, 188),
    EndOfRun(0xB83C),
    NORV_TEXT(0xB83E, 0, 0, 328, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB83E),
    NORV_STACK(0xB83D, 0, 28, 328, 156, 4),
    EndOfRun(0xB83D),
    NORV_TEXT(0xB83F, 0, 0, 328, 20, kSmallSize, FrontStyle::kText),
    EndOfRun(0xB83F),
    // The fans and the CPU fan's curve.
    NORV_PANEL(0xB849, 16, 440, 696, 256),
    EndOfRun(0xB849),
    NORV_TEXT(0xB84A, 16, 8, 328, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB84A),
    NORV_FRONT_BOX(0xB84B, 16, 44, 328, 200),
    EndOfRun(0xB84B),
    NORV_STACK(DashboardItem::kFanStack, 0, 0, 328, 200, 8),
    EndOfRun(DashboardItem::kFanStack),
    NORV_FRONT_BOX(DashboardItem::kFanLine, 0, 0, 328, 48),
    StyleRow(DashboardItem::kFanLine, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(DashboardItem::kFanLine),
    NORV_FRONT_BOX(DashboardItem::kFanSpinner, 8, 8, 32, 32),
    EndOfRun(DashboardItem::kFanSpinner),
    NORV_TEXT(0xB84F, 56, 14, 120, 20, kTextSize, FrontStyle::kDimText),
    EndOfRun(0xB84F),
    NORV_TEXT(DashboardItem::kFanValue, 176, 12, 144, 24, kTitleSize, FrontStyle::kText),
    EndOfRun(DashboardItem::kFanValue),
    NORV_TEXT(0xB851, 360, 8, 320, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB851),
    // The curve is drawn 8 pixels in from the edges, so that a curve at
    // full duty stays clear of the box's top.
    NORV_FRONT_BOX(DashboardItem::kFanPreview, 360, 44, 252, 151),
    StyleRow(DashboardItem::kFanPreview, Id::kDrawBorder, 1),
    StyleRow(DashboardItem::kFanPreview, Id::kNormalBorderColor, kFrame),
    StyleRow(DashboardItem::kFanPreview, static_cast<StylePropertyId>(364), 8),
    StyleRow(DashboardItem::kFanPreview, static_cast<StylePropertyId>(365), 4),
    StyleRow(DashboardItem::kFanPreview, static_cast<StylePropertyId>(389), FrontStyle::kAccent),
    EndOfRun(DashboardItem::kFanPreview),
    NORV_BUTTON(DashboardItem::kFanTuningButton, 360, 200, 236, 40, kTextSize),
    EndOfRun(DashboardItem::kFanTuningButton),
    // The right column: tuning, boot priority and the boot menu.
    NORV_FRONT_BOX(0xB856, 728, 88, 280, 608),
    EndOfRun(0xB856),
    NORV_PANEL(DashboardItem::kTuningPanel, 0, 0, 280, 200),
    EndOfRun(DashboardItem::kTuningPanel),
    NORV_TEXT(0xB859, 16, 8, 248, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB859),
    NORV_TEXT(0xB85A, 16, 40, 248, 80, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB85A),
    NORV_TEXT(DashboardItem::kTuningLabel, 56, 140, 168, 40, kTitleSize, FrontStyle::kText),
    StyleRow(DashboardItem::kTuningLabel, Id::kTextAlign, 1),
    StyleRow(DashboardItem::kTuningLabel, kVerticalAlign, 1),
    EndOfRun(DashboardItem::kTuningLabel),
    NORV_BUTTON(DashboardItem::kPreviousChoice, 16, 140, 40, 40, 20),
    EndOfRun(DashboardItem::kPreviousChoice),
    NORV_BUTTON(DashboardItem::kNextChoice, 224, 140, 40, 40, 20),
    EndOfRun(DashboardItem::kNextChoice),
    NORV_PANEL(DashboardItem::kBootPanel, 0, 208, 280, 320),
    EndOfRun(DashboardItem::kBootPanel),
    NORV_TEXT(0xB86D, 16, 8, 160, 26, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xB86D),
    NORV_TEXT(0xB86E, 16, 40, 248, 20, kSmallSize, FrontStyle::kDimText),
    EndOfRun(0xB86E),
    NORV_BUTTON(DashboardItem::kSwitchAll, 176, 8, 88, 28, kSmallSize),
    EndOfRun(DashboardItem::kSwitchAll),
    NORV_FRONT_BOX(DashboardItem::kBootList, 16, 68, 248, 244),
    StyleRow(DashboardItem::kBootList, Id::kLayoutDirection, 0),
    StyleRow(DashboardItem::kBootList, Id::kLayoutSpacingA, 8),
    StyleRow(DashboardItem::kBootList, Id::kLayoutSpacingB, 8),
    EndOfRun(DashboardItem::kBootList),
    NORV_FRONT_BOX(0xB871, 0, 536, 280, 72),
    EndOfRun(0xB871),
    NORV_BUTTON(DashboardItem::kBootMenuButton, 0, 8, 280, 56, kTitleSize),
    EndOfRun(DashboardItem::kBootMenuButton),
    // The bottom bar.
    NORV_FRONT_BOX(0xB886, 0, 712, 1024, 56),
    StyleRow(0xB886, Id::kBackgroundColor, FrontStyle::kPanel),
    EndOfRun(0xB886),
    NORV_BUTTON(0xB888, 496, 12, 160, 32, kTextSize),
    EndOfRun(0xB888),
    NORV_BUTTON(0xB889, 672, 12, 160, 32, kTextSize),
    EndOfRun(0xB889),
    NORV_BUTTON(DashboardItem::kAdvancedButton, 848, 12, 160, 32, kTextSize),
    EndOfRun(DashboardItem::kAdvancedButton),
// One run for the boot rows of every device kind.
#define NORV_ENTRY(item)                                                                                      \
  NORV_FRONT_BOX(item, 0, 0, 248, 48), NORV_FRONT_BUTTON(item, kTextSize), StyleRow(item, kVerticalAlign, 1), \
      EndOfRun(item)
    NORV_ENTRY(0xB87C),
    NORV_ENTRY(0xB87D),
    NORV_ENTRY(0xB87E),
    NORV_ENTRY(0xB87F),
    NORV_ENTRY(0xB880),
    NORV_ENTRY(0xB881),
    NORV_ENTRY(0xB882),
    NORV_ENTRY(0xB883),
    NORV_ENTRY(0xB884),
    NORV_ENTRY(0xB885),
#undef NORV_ENTRY
    kEndOfStyleTable,
};

#undef NORV_BUTTON
#undef NORV_STACK
#undef NORV_PANEL
#undef NORV_TEXT

}  // namespace

const StyleTableRow* DashboardStyles() { return kStyles; }
