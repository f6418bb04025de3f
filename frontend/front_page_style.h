// The look shared by the pages outside the setup frame (the front page, the
// boot list, the BBS menu, the boot menu and the screen capture's drive
// page): the colours of the frame's theme and the style runs of their boxes
// and buttons. A focused button is filled with the accent and its text turns
// dark, and its frame thickens into an outline, so the focus shows by more
// than colour.
#pragma once

#include "frontend/style_table.h"

namespace FrontStyle {
inline constexpr uint32_t kGround = 0xFF16181A;
inline constexpr uint32_t kPanel = 0xFF2B2C2D;
inline constexpr uint32_t kText = 0xFFFFFFFF;
inline constexpr uint32_t kDimText = 0xFFB4B4B4;
inline constexpr uint32_t kAccent = 0xFF1CECFE;
inline constexpr uint32_t kDisabled = 0xFF727271;
inline constexpr uint32_t kOnAccent = 0xFF16181A;
inline constexpr uint32_t kNoFill = 0x00000001;  // a transparent fill that still counts as set
}  // namespace FrontStyle

#define NORV_FRONT_BOX(item, x, y, w, h)                                                \
  StyleRow(item, StylePropertyId::kPosX, x), StyleRow(item, StylePropertyId::kPosY, y), \
      StyleRow(item, StylePropertyId::kWidth, w), StyleRow(item, StylePropertyId::kHeight, h)

// A framed button with centred text of the given size; the run is not ended.
#define NORV_FRONT_BUTTON(item, font)                                                                 \
  StyleRow(item, StylePropertyId::kTextAlign, 1), StyleRow(item, StylePropertyId::kFontSize, font),   \
      StyleRow(item, StylePropertyId::kTextColor, FrontStyle::kText),                                 \
      StyleRow(item, StylePropertyId::kHoveredTextColor, FrontStyle::kAccent),                        \
      StyleRow(item, StylePropertyId::kFocusedTextColor, FrontStyle::kOnAccent),                      \
      StyleRow(item, StylePropertyId::kHoverFocusTextColor, FrontStyle::kOnAccent),                   \
      StyleRow(item, StylePropertyId::kDisabledTextColor, FrontStyle::kDisabled),                     \
      StyleRow(item, StylePropertyId::kDrawFill, 1), StyleRow(item, StylePropertyId::kDrawBorder, 1), \
      StyleRow(item, StylePropertyId::kDrawOutline, 1),                                               \
      StyleRow(item, StylePropertyId::kNormalBorderColor, FrontStyle::kDimText),                      \
      StyleRow(item, StylePropertyId::kHoveredBorderColor, FrontStyle::kAccent),                      \
      StyleRow(item, StylePropertyId::kFocusedBorderColor, FrontStyle::kText),                        \
      StyleRow(item, StylePropertyId::kHoverFocusBorderColor, FrontStyle::kText),                     \
      StyleRow(item, StylePropertyId::kDisabledBorderColor, FrontStyle::kDisabled),                   \
      StyleRow(item, StylePropertyId::kNormalFillColor, FrontStyle::kPanel),                          \
      StyleRow(item, StylePropertyId::kHoveredFillColor, FrontStyle::kPanel),                         \
      StyleRow(item, StylePropertyId::kFocusedFillColor, FrontStyle::kAccent),                        \
      StyleRow(item, StylePropertyId::kHoverFocusFillColor, FrontStyle::kAccent),                     \
      StyleRow(item, StylePropertyId::kDisabledFillColor, FrontStyle::kNoFill)

// A label: left-aligned text that takes its height from the text.
#define NORV_FRONT_LABEL(item, x, y, w, font, colour)                                                   \
  StyleRow(item, StylePropertyId::kPosX, x), StyleRow(item, StylePropertyId::kPosY, y),                 \
      StyleRow(item, StylePropertyId::kWidth, w), StyleRow(item, StylePropertyId::kAutoHeight, 1),      \
      StyleRow(item, StylePropertyId::kTextAlign, 0), StyleRow(item, StylePropertyId::kFontSize, font), \
      StyleRow(item, StylePropertyId::kTextColor, colour)
