#include "gui/text/text_escape.h"

#include <array>

namespace {

constexpr CHAR16 kEscapeChar = 0x1B;
constexpr std::u16string_view kWrittenIntroducer = u"\\x1b[";
constexpr uint32_t kFirstColorCode = 30;

constexpr std::array<uint32_t, 16> kTextColorTable = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

// Every character of a text passes here, so the first unit decides before
// anything is compared.
size_t IntroducerLength(std::u16string_view text) {
  if (text.empty()) return 0;
  if (text[0] == kEscapeChar) return text.size() >= 2 && text[1] == u'[' ? 2 : 0;
  if (text[0] != kWrittenIntroducer[0] || !text.starts_with(kWrittenIntroducer)) return 0;
  return kWrittenIntroducer.size();
}

// The second number is a colour only when a second separator follows it.
std::optional<uint32_t> ColorOfParameters(std::u16string_view parameters) {
  uint32_t number = 0;
  int separators = 0;
  for (CHAR16 c : parameters) {
    if (c == u';') {
      if (++separators == 2) return TextEscapeColor(number);
      number = 0;
    } else if (c >= u'0' && c <= u'9') {
      number = number * 10 + (c - u'0');
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextEscape> MatchTextEscape(std::u16string_view text) {
  const size_t introducer = IntroducerLength(text);
  if (introducer == 0) return std::nullopt;
  const std::u16string_view rest = text.substr(introducer, kMaxEscapeParameters + 1);
  const size_t end = rest.find(u'm');
  if (end == std::u16string_view::npos) return std::nullopt;
  return TextEscape{introducer + end + 1, ColorOfParameters(rest.substr(0, end))};
}

uint32_t TextEscapeColor(uint32_t code) {
  if (code < kFirstColorCode || code >= kFirstColorCode + kTextColorTable.size()) return kTextColorTable[0];
  return kTextColorTable[code - kFirstColorCode];
}

PoolPtr<CHAR16> StripTextEscapes(std::u16string_view text, size_t& length) {
  length = 0;
  PoolPtr<CHAR16> copy = AllocateZeroed<CHAR16>(text.size() + 1);
  if (!copy) return copy;
  for (size_t at = 0; at < text.size();) {
    if (const auto escape = MatchTextEscape(text.substr(at))) {
      at += escape->length;
      continue;
    }
    copy.Get()[length++] = text[at++];
  }
  return copy;
}
