// Colour escapes inside display strings: ESC "[" or its written-out form
// "\x1b[", a few parameter characters, then "m". One parser serves the copy
// that drops the escapes and the walk that colours the drawn characters, so
// the two can never disagree about where an escape ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/owned.h"
#include "platform/uefi/base.h"

// At most this many characters between the introducer and the closing "m".
inline constexpr size_t kMaxEscapeParameters = 8;

struct TextEscape {
  size_t length = 0;              // the whole escape, "m" included
  std::optional<uint32_t> color;  // ARGB; none keeps the colour in force
};

// The escape that starts `text`, or none when the characters there are not one.
std::optional<TextEscape> MatchTextEscape(std::u16string_view text);

// ARGB of an escape's colour code; codes outside the table give black.
uint32_t TextEscapeColor(uint32_t code);

// A pool copy of `text` without its escapes, terminated; `length` gets the
// copy's length. Null when the pool is exhausted.
PoolPtr<CHAR16> StripTextEscapes(std::u16string_view text, size_t& length);
