// The look that every dialog shares: the dimmed screen under it, the panel,
// the texts and the buttons. Figures are in the 1024 x 768 design.
#pragma once

#include "frontend/style_table.h"

namespace DialogTheme {
inline constexpr uint32_t kPanel = 0xFF2B2C2D;
inline constexpr uint32_t kPanelEdge = 0xFF4A4B4C;
inline constexpr uint32_t kText = 0xFFFFFFFF;
inline constexpr uint32_t kDimText = 0xFFB4B4B4;  // 7 : 1 on the panel
inline constexpr uint32_t kAccent = 0xFF1CECFE;
inline constexpr uint32_t kDisabled = 0xFF727271;
inline constexpr uint32_t kFocusFill = 0xCC1CECFE;
inline constexpr uint32_t kNoFill = 0x00000001;  // drawn, but transparent
inline constexpr uint32_t kShade = 0xFF000000;
inline constexpr uint32_t kShadeAlpha = 70;
inline constexpr uint32_t kTitleSize = 18;
inline constexpr uint32_t kTextSize = 14;
inline constexpr uint32_t kButtonWidth = 130;
inline constexpr uint32_t kButtonHeight = 35;
}  // namespace DialogTheme

// Position and size of an item.
#define NORV_DIALOG_BOX(item, x, y, w, h)                                               \
  StyleRow(item, StylePropertyId::kPosX, x), StyleRow(item, StylePropertyId::kPosY, y), \
      StyleRow(item, StylePropertyId::kWidth, w), StyleRow(item, StylePropertyId::kHeight, h)

// The screen under a dialog, darkened.
#define NORV_DIALOG_SHADE(item)                                                                                   \
  NORV_DIALOG_BOX(item, 0, 0, 1024, 768), StyleRow(item, StylePropertyId::kBackgroundColor, DialogTheme::kShade), \
      StyleRow(item, StylePropertyId::kAlpha, DialogTheme::kShadeAlpha), EndOfRun(item)

// A line of text in a colour and size.
#define NORV_DIALOG_TEXT(item, x, y, w, h, size, colour)                               \
  NORV_DIALOG_BOX(item, x, y, w, h), StyleRow(item, StylePropertyId::kFontSize, size), \
      StyleRow(item, StylePropertyId::kTextColor, colour), EndOfRun(item)

// A button: an outlined frame that the focus fills with the accent, so that
// the focus shows by more than colour.
#define NORV_DIALOG_BUTTON(item, x, y)                                                                \
  NORV_DIALOG_BOX(item, x, y, DialogTheme::kButtonWidth, DialogTheme::kButtonHeight),                 \
      StyleRow(item, StylePropertyId::kTextAlign, 1), StyleRow(item, StylePropertyId::kFontSize, 14), \
      StyleRow(item, StylePropertyId::kTextColor, DialogTheme::kText),                                \
      StyleRow(item, StylePropertyId::kHoveredTextColor, DialogTheme::kAccent),                       \
      StyleRow(item, StylePropertyId::kFocusedTextColor, DialogTheme::kText),                         \
      StyleRow(item, StylePropertyId::kHoverFocusTextColor, DialogTheme::kText),                      \
      StyleRow(item, StylePropertyId::kDisabledTextColor, DialogTheme::kDisabled),                    \
      StyleRow(item, StylePropertyId::kDrawFill, 1), StyleRow(item, StylePropertyId::kDrawBorder, 1), \
      StyleRow(item, StylePropertyId::kDrawOutline, 1),                                               \
      StyleRow(item, StylePropertyId::kNormalBorderColor, DialogTheme::kText),                        \
      StyleRow(item, StylePropertyId::kFocusedBorderColor, DialogTheme::kFocusFill),                  \
      StyleRow(item, StylePropertyId::kHoveredBorderColor, DialogTheme::kFocusFill),                  \
      StyleRow(item, StylePropertyId::kHoverFocusBorderColor, DialogTheme::kFocusFill),               \
      StyleRow(item, StylePropertyId::kDisabledBorderColor, DialogTheme::kDisabled),                  \
      StyleRow(item, StylePropertyId::kNormalFillColor, DialogTheme::kNoFill),                        \
      StyleRow(item, StylePropertyId::kFocusedFillColor, DialogTheme::kFocusFill),                    \
      StyleRow(item, StylePropertyId::kHoverFocusFillColor, DialogTheme::kFocusFill),                 \
      StyleRow(item, StylePropertyId::kHoveredFillColor, DialogTheme::kNoFill),                       \
      StyleRow(item, StylePropertyId::kDisabledFillColor, DialogTheme::kNoFill), EndOfRun(item)
