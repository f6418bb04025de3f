#include "gui/widgets/option_markup.h"

#include <algorithm>

namespace {

// Only 0-9 and upper-case A-F are digits; anything else counts as 0.
uint32_t MarkupDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

uint32_t MarkupHex(std::u16string_view text, size_t first, size_t count) {
  uint32_t value = 0;
  for (size_t i = first; i < first + count; ++i) value = value << 4 | MarkupDigit(text[i]);
  return value;
}

// `count` characters from `first`, or as many as the text holds.
std::u16string_view Cut(std::u16string_view text, size_t first, size_t count) {
  if (first >= text.size()) return {};
  return text.substr(first, std::min(count, text.size() - first));
}

constexpr size_t kLengthAt = 4;
constexpr size_t kTextColourAt = 7;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kKindAt = 2;
constexpr size_t kColourCodeAt = 7;
constexpr size_t kTagCloseAt = 12;

}  // namespace

std::u16string_view OptionTextView(const CHAR16* text) {
  if (text == nullptr) return {};
  size_t length = 0;
  while (length < kOptionTextBound && text[length] != u'\0') ++length;
  return {text, length};
}

std::optional<ColourMarkup> ParseColourMarkup(std::u16string_view text) {
  if (text.size() < kColourMarkupHeader || !text.starts_with(u"[:C")) return std::nullopt;
  const uint32_t length = MarkupHex(text, kLengthAt, 2);
  return ColourMarkup{Cut(text, kColourMarkupHeader, length), MarkupHex(text, kTextColourAt, 8),
                      MarkupHex(text, kBackgroundAt, 8)};
}

bool IsHiddenOptionTag(std::u16string_view text) {
  return text.size() >= kStatusTagHeader && text.starts_with(u"[:") && text[kTagCloseAt] == u']';
}

std::optional<StatusTag> ParseStatusTag(std::u16string_view text) {
  if (!IsHiddenOptionTag(text)) return std::nullopt;
  const StatusTagKind kind = text[kKindAt] == u'N' ? StatusTagKind::kNormal : StatusTagKind::kStatus;
  const uint32_t length = std::min<uint32_t>(MarkupHex(text, kLengthAt, 2), kStatusTextLimit);
  const uint32_t color = text[kColourCodeAt] == u'R' ? kStatusRed : kStatusWhite;
  return StatusTag{kind, Cut(text, kStatusTagHeader, length), color};
}
