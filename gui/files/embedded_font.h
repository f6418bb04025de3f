// The one font carried inside the driver image, under the name that opens
// it as a memory file.
#pragma once

#include <cstdint>
#include <span>

inline constexpr char kEmbeddedFontName[] = "DroidSans.ttf";

// The font's bytes; empty when the image carries none.
std::span<const uint8_t> EmbeddedFontData();
