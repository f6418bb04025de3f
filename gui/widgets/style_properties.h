// The style property list that the front end builds for a widget from the
// setup data: tagged nodes that each widget class reads by id. The base ids
// are here; classes add their own. A node's value is read by its own size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

enum class StylePropertyId : uint32_t {
  kPosX = 301,
  kPosY = 302,
  kWidth = 303,
  kHeight = 304,
  kTextColor = 305,
  kBackgroundColor = 306,
  kSpareText = 308,
  kFontFile = 309,
  kFontSize = 310,
  kTextAlign = 312,
  kNormalImageFile = 313,
  kFocusedTextColor = 314,
  kDisabledTextColor = 315,
  kHoveredTextColor = 316,
  kHoverFocusTextColor = 317,
  kMarginX = 322,
  kMarginY = 323,
  kFocusedImageFile = 324,
  kHoveredImageFile = 326,
  kHoverFocusImageFile = 327,
  kAlpha = 329,
  kAutoHeight = 330,
  kAutoWidth = 331,
  kAutoSize = 332,
  kFocusable = 335,
  kFocusedBackgroundColor = 336,
  kHoveredBackgroundColor = 337,
  kHoverFocusBackgroundColor = 338,
  kDisabledBackgroundColor = 339,
  kLayoutDirection = 340,
  kLayoutExtent = 341,
  kLayoutValue1 = 342,
  kLayoutValue2 = 343,
  kLayoutValue3 = 344,
  kLayoutValue4 = 345,
  kLayoutSpacingA = 346,
  kLayoutSpacingB = 347,
  kTracksSelection = 366,
  kNormalImagePack = 367,
  kFocusedImagePack = 368,
  kHoveredImagePack = 370,
  kHoverFocusImagePack = 371,
  kNormalImageId = 372,
  kFocusedImageId = 373,
  kHoveredImageId = 375,
  kHoverFocusImageId = 376,
  kNormalIconPack = 377,
  kFocusedIconPack = 378,
  kHoveredIconPack = 379,
  kHoverFocusIconPack = 380,
  kDisabledIconPack = 381,
  kNormalIconId = 382,
  kFocusedIconId = 383,
  kHoveredIconId = 384,
  kHoverFocusIconId = 385,
  kDisabledIconId = 386,
  kDrawFill = 393,
  kDrawBorder = 394,
  kDrawOutline = 395,
  kForwardKeys = 409,
  kNormalBorderColor = 1000,
  kFocusedBorderColor = 1001,
  kDisabledBorderColor = 1002,
  kHoveredBorderColor = 1003,
  kHoverFocusBorderColor = 1004,
  kNormalFillColor = 1005,
  kFocusedFillColor = 1006,
  kDisabledFillColor = 1007,
  kHoveredFillColor = 1008,
  kHoverFocusFillColor = 1009,
  kSelectedTextColor = 1024,
};

// One node; `value` holds `size` bytes.
struct StylePropertyList {
  uint32_t id;
  uint16_t size;
  const StylePropertyList* next;
  const uint8_t* value;

  std::span<const uint8_t> Bytes() const { return {value, value != nullptr ? size : 0U}; }
};

// A little-endian integer of the node's own size (1, 2 or 4 bytes; a byte
// or word is widened without sign), or nothing for any other size.
std::optional<uint32_t> ReadPropertyNumber(const StylePropertyList& node);
