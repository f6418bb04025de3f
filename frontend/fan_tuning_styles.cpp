// The fan tuning page's look: the fans on the left, the chart on a panel,
// the profiles and the buttons under it, in the theme of the other pages.
#include "frontend/fan_tuning_page.h"
#include "frontend/front_page_style.h"

namespace {

using Id = StylePropertyId;
constexpr auto kVerticalAlign = static_cast<StylePropertyId>(328);
constexpr uint32_t kTextSize = 14, kTitleSize = 22;

#define NORV_TEXT(item, x, y, w, h, font, colour) \
  NORV_FRONT_BOX(item, x, y, w, h), StyleRow(item, Id::kFontSize, font), StyleRow(item, Id::kTextColor, colour)
#define NORV_BUTTON(item, x, y, w, h) \
  NORV_FRONT_BOX(item, x, y, w, h), NORV_FRONT_BUTTON(item, kTextSize), StyleRow(item, kVerticalAlign, 1)

constexpr StyleTableRow kStyles[] = {
    NORV_FRONT_BOX(FanItem::kRoot, 0, 0, 1024, 768),
    EndOfRun(FanItem::kRoot),
    NORV_FRONT_BOX(0xA801, 0, 0, 1024, 768),
    StyleRow(0xA801, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(0xA801),
    NORV_TEXT(0xA84B, 64, 40, 600, 32, kTitleSize, FrontStyle::kAccent),
    EndOfRun(0xA84B),
    NORV_TEXT(0xA84C, 64, 80, 896, 40, kTextSize, FrontStyle::kDimText),
    EndOfRun(0xA84C),
    NORV_FRONT_BOX(0xA805, 64, 136, 168, 400),
    EndOfRun(0xA805),
    NORV_BUTTON(0xA807, 0, 0, 168, 40),
    EndOfRun(0xA807),
    NORV_FRONT_BOX(FanItem::kFanList, 0, 56, 168, 200),
    StyleRow(FanItem::kFanList, Id::kLayoutSpacingA, 8),
    EndOfRun(FanItem::kFanList),
    NORV_BUTTON(FanItem::kFanButton, 0, 0, 168, 40),
    EndOfRun(FanItem::kFanButton),
    NORV_FRONT_BOX(FanItem::kVariantArea, 256, 136, 704, 40),
    EndOfRun(FanItem::kVariantArea),
    NORV_TEXT(0xA81B, 0, 10, 120, 20, kTextSize, FrontStyle::kDimText),
    EndOfRun(0xA81B),
    NORV_BUTTON(FanItem::kVariantToggle, 128, 0, 200, 40),
    EndOfRun(FanItem::kVariantToggle),
    NORV_FRONT_BOX(FanItem::kChartArea, 256, 192, 531, 282),
    StyleRow(FanItem::kChartArea, Id::kBackgroundColor, FrontStyle::kPanel),
    EndOfRun(FanItem::kChartArea),
    NORV_FRONT_BOX(FanItem::kChart, 8, 8, 515, 266),
    StyleRow(FanItem::kChart, Id::kBackgroundColor, FrontStyle::kGround),
    EndOfRun(FanItem::kChart),
#define NORV_HANDLE(item)                                          \
  StyleRow(item, Id::kWidth, 21), StyleRow(item, Id::kHeight, 21), \
      StyleRow(item, Id::kBackgroundColor, FrontStyle::kAccent), EndOfRun(item)
    NORV_HANDLE(FanItem::kFirstHandle + 0),
    NORV_HANDLE(FanItem::kFirstHandle + 1),
    NORV_HANDLE(FanItem::kFirstHandle + 2),
    NORV_HANDLE(FanItem::kFirstHandle + 3),
    NORV_HANDLE(FanItem::kFirstHandle + 4),
#undef NORV_HANDLE
    NORV_FRONT_BOX(0xA80E, 256, 496, 704, 136),
    EndOfRun(0xA80E),
    NORV_FRONT_BOX(0xA80F, 0, 0, 704, 56),
    EndOfRun(0xA80F),
    NORV_BUTTON(FanItem::kFirstProfile + 0, 0, 0, 104, 48),
    EndOfRun(FanItem::kFirstProfile + 0),
    NORV_BUTTON(FanItem::kFirstProfile + 1, 112, 0, 104, 48),
    EndOfRun(FanItem::kFirstProfile + 1),
    NORV_BUTTON(FanItem::kFirstProfile + 2, 224, 0, 104, 48),
    EndOfRun(FanItem::kFirstProfile + 2),
    NORV_BUTTON(FanItem::kFirstProfile + 3, 336, 0, 104, 48),
    EndOfRun(FanItem::kFirstProfile + 3),
    NORV_BUTTON(FanItem::kFirstProfile + 4, 448, 0, 104, 48),
    EndOfRun(FanItem::kFirstProfile + 4),
    NORV_TEXT(FanItem::kFanOffLabel, 568, 14, 64, 20, kTextSize, FrontStyle::kDimText),
    EndOfRun(FanItem::kFanOffLabel),
    NORV_BUTTON(FanItem::kFanOffSwitch, 632, 4, 72, 40),
    EndOfRun(FanItem::kFanOffSwitch),
    NORV_FRONT_BOX(0xA818, 0, 72, 704, 48),
    EndOfRun(0xA818),
    NORV_BUTTON(FanItem::kUndo, 0, 0, 136, 40),
    EndOfRun(FanItem::kUndo),
    NORV_BUTTON(FanItem::kApply, 152, 0, 136, 40),
    EndOfRun(FanItem::kApply),
    NORV_BUTTON(0xA84A, 568, 0, 136, 40),
    EndOfRun(0xA84A),
    NORV_TEXT(0xA84D, 64, 712, 896, 20, 13, FrontStyle::kDimText),
    EndOfRun(0xA84D),
    kEndOfStyleTable,
};

#undef NORV_BUTTON
#undef NORV_TEXT

}  // namespace

const StyleTableRow* FanTuningStyles() { return kStyles; }
