// Reads arbitrary bytes as an option text: whatever the parsers find must lie
// inside the text, and a markup is never found in a text shorter than its
// header.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "gui/widgets/option_markup.h"

namespace {

void Inside(std::u16string_view part, std::u16string_view text) {
  if (part.empty()) return;
  if (part.data() < text.data() || part.data() + part.size() > text.data() + text.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> units(size / 2);
  __builtin_memcpy(units.data(), data, units.size() * 2);
  const std::u16string_view text(units.data(), units.size());
  if (const auto markup = ParseColourMarkup(text)) {
    if (text.size() < kColourMarkupHeader) std::abort();
    Inside(markup->text, text);
  }
  if (const auto tag = ParseStatusTag(text)) {
    if (!IsHiddenOptionTag(text) || tag->text.size() > kStatusTextLimit) std::abort();
    Inside(tag->text, text);
  }
  return 0;
}
