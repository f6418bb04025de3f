// The shape of the list popups that stand over a page outside the setup
// frame (the boot menu and the screen capture's drive page): the whole
// screen dimmed, a band across its middle, a panel on the band with a
// title, an accent line and the list, the Cancel button and the keys that
// work below the panel. Each page names its own items.
#pragma once

#include <array>

#include "frontend/front_page_style.h"

struct ListPopupItems {
  uint32_t root;
  uint32_t dim;
  uint32_t band;
  uint32_t panel;
  uint32_t title;
  uint32_t line;
  uint32_t list;
  uint32_t cancel;
  uint32_t keys;
};

namespace ListPopupShape {
inline constexpr uint32_t kScreenWidth = ScreenScale::kDesignWidth;
inline constexpr uint32_t kScreenHeight = ScreenScale::kDesignHeight;
inline constexpr uint32_t kBandY = 229, kBandHeight = 410;
inline constexpr uint32_t kPanelX = 256, kPanelY = kBandY + 10, kPanelWidth = 512, kPanelHeight = 340;
inline constexpr uint32_t kListHeight = 300;
inline constexpr uint32_t kCancelWidth = 130, kCancelHeight = 35;
inline constexpr uint32_t kCancelX = kPanelX + kPanelWidth - kCancelWidth, kCancelY = kBandY + kBandHeight - 45;
inline constexpr uint32_t kKeysY = kCancelY + 10, kKeysWidth = 360;
inline constexpr uint32_t kDimAlpha = 70;
}  // namespace ListPopupShape

// The popup's style table, ended, for the page's items.
constexpr auto ListPopupStyles(const ListPopupItems& item) {
  using namespace ListPopupShape;
  using Id = StylePropertyId;
  return std::to_array<StyleTableRow>({
      NORV_FRONT_BOX(item.root, 0, 0, kScreenWidth, kScreenHeight),
      EndOfRun(item.root),
      NORV_FRONT_BOX(item.dim, 0, 0, kScreenWidth, kScreenHeight),
      StyleRow(item.dim, Id::kBackgroundColor, 0xFF000000),
      StyleRow(item.dim, Id::kAlpha, kDimAlpha),
      EndOfRun(item.dim),
      NORV_FRONT_BOX(item.band, 0, kBandY, kScreenWidth, kBandHeight),
      StyleRow(item.band, Id::kBackgroundColor, FrontStyle::kPanel),
      EndOfRun(item.band),
      NORV_FRONT_BOX(item.panel, kPanelX, kPanelY, kPanelWidth, kPanelHeight),
      EndOfRun(item.panel),
      NORV_FRONT_LABEL(item.title, 0, 0, kPanelWidth, 18, FrontStyle::kText),
      EndOfRun(item.title),
      StyleRow(item.line, Id::kWidth, kPanelWidth),
      StyleRow(item.line, Id::kHeight, 10),
      StyleRow(item.line, Id::kTextColor, FrontStyle::kAccent),
      EndOfRun(item.line),
      StyleRow(item.list, Id::kWidth, kPanelWidth),
      StyleRow(item.list, Id::kHeight, kListHeight),
      StyleRow(item.list, Id::kFontSize, 16),
      StyleRow(item.list, Id::kTextColor, FrontStyle::kText),
      StyleRow(item.list, Id::kFocusedTextColor, FrontStyle::kOnAccent),
      StyleRow(item.list, Id::kSelectedTextColor, FrontStyle::kOnAccent),
      StyleRow(item.list, Id::kFocusedBackgroundColor, FrontStyle::kAccent),
      EndOfRun(item.list),
      NORV_FRONT_BOX(item.cancel, kCancelX, kCancelY, kCancelWidth, kCancelHeight),
      NORV_FRONT_BUTTON(item.cancel, 14),
      EndOfRun(item.cancel),
      NORV_FRONT_LABEL(item.keys, kPanelX, kKeysY, kKeysWidth, 14, FrontStyle::kDimText),
      EndOfRun(item.keys),
      kEndOfStyleTable,
  });
}
