// Rows of text in all nine languages of setup, for the benchmark's text
// figures and its test scene. Their characters are in the strings, so the
// embedded font holds them.
#pragma once

#include <cstdint>

class CLayer;
class CTextElement;

inline constexpr int32_t kBenchLanguages = 9;
inline constexpr int32_t kBenchRowHeight = 24;
inline constexpr int32_t kBenchFontSize = 16;
inline constexpr uint32_t kBenchText = 0xFFFFFFFF;

// The text of row `index`: the languages in turn.
const char16_t* BenchRowText(int32_t index);
// A text row under `parent` at (x, y), sized to its text.
CTextElement* AddBenchTextRow(CLayer* parent, int32_t index, int32_t x, int32_t y);
