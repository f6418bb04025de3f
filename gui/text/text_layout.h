// The layout engine behind the text elements: it keeps an escape-free copy
// of a source text, counts the lines that a box holds, and draws the text
// line by line with its colour escapes, recording where each line lies so
// that a caret can be placed on it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "gfx/geometry.h"
#include "platform/owned.h"
#include "platform/uefi/base.h"

namespace gfx {
class Canvas;
struct Paint;
}  // namespace gfx

enum class TextWrap : uint8_t {
  kSingleLineWords = 0,
  kWords = 1,
  kSingleLineChars = 2,
  kChars = 3,
};

enum class TextVerticalAlign : uint8_t { kTop = 0, kMiddle = 1, kBottom = 2 };

// Lines beyond these are drawn but not recorded.
inline constexpr size_t kRecordedLines = 50;
inline constexpr int32_t kCaretHeight = 16;

struct TextLayoutState {
  gfx::Rect box;
  float spacing_factor = 1.0F;
  float spacing_addend = 0;
  TextWrap wrap = TextWrap::kWords;
  TextVerticalAlign align = TextVerticalAlign::kTop;
  PoolPtr<CHAR16> plain;  // the source without escapes, owned
  size_t plain_length = 0;
  const CHAR16* source = nullptr;  // borrowed, with escapes
  size_t source_length = 0;
  const gfx::Paint* paint = nullptr;
  bool caret_shown = false;
  uint16_t caret_index = 0;
  uint16_t last_line = 0;  // index of the last recorded line
  std::array<size_t, kRecordedLines> line_ends{};
  std::array<size_t, kRecordedLines> line_starts{};
  std::array<float, kRecordedLines> baselines{};

  std::u16string_view Plain() const { return {plain.Get() != nullptr ? plain.Get() : u"", plain_length}; }
};

// Stores the source and the paint and rebuilds the escape-free copy.
void SetLayoutText(TextLayoutState& state, const CHAR16* text, size_t length, const gfx::Paint* paint);

// Lines x line height for the box's width; 0 for a box without width.
float MeasureTextHeight(const TextLayoutState& state);

// Draws `text` (with escapes) into the state's box; its escape-free copy
// must be the state's, made by SetLayoutText.
void DrawTextLayout(TextLayoutState& state, gfx::Canvas& canvas, const gfx::Paint& paint);

// A caret on the first line of an empty text at `left`.
void DrawCaretOnly(gfx::Canvas& canvas, const gfx::Paint& paint, float left, float top);

// The line height of a paint: size x factor + addend.
float LineHeight(const TextLayoutState& state, const gfx::Paint& paint);
