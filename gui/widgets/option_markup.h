// The conventions that option texts of one-of questions carry: a colour
// markup ("[:C" header, then length, text and background colours, then the
// text) and the status tag ("[:" ... "]") that hides a third option and may
// turn a combo box into a status display. The parsers are pure functions of
// the text; option texts include boot-option descriptions, so nothing is
// read beyond the characters present, and a text shorter than its header is
// plain text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/uefi/base.h"

// Characters of an option text before its end mark (bounded: a text with
// none is read no further than the bound).
inline constexpr size_t kOptionTextBound = 4096;
std::u16string_view OptionTextView(const CHAR16* text);

struct ColourMarkup {
  std::u16string_view text;  // the shown characters, cut to those present
  uint32_t text_color;
  uint32_t background_color;
};
inline constexpr size_t kColourMarkupHeader = 25;
std::optional<ColourMarkup> ParseColourMarkup(std::u16string_view text);

// The hidden-tag test: "[" and ":" first and "]" at character 12.
inline constexpr size_t kStatusTagHeader = 13;
bool IsHiddenOptionTag(std::u16string_view text);

enum class StatusTagKind : uint8_t { kNormal = 1, kStatus = 2 };
struct StatusTag {
  StatusTagKind kind;
  std::u16string_view text;  // at most 128 characters, cut to those present
  uint32_t color;
};
inline constexpr uint32_t kStatusRed = 0xFFFF0037;
inline constexpr uint32_t kStatusWhite = 0xFFFFFFFF;
inline constexpr size_t kStatusTextLimit = 128;
// Nothing when the text carries no tag.
std::optional<StatusTag> ParseStatusTag(std::u16string_view text);
