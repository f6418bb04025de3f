// A typeface: one FreeType face over font data that its caller keeps (the
// fonts carried in the driver), with a cache of its rendered glyphs. Sizes
// are in pixels; advances are 16.16 and side-bearing deltas 26.6, as FreeType
// gives them, so that text measured and text drawn agree to the pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "gfx/geometry.h"
#include "gfx/glyph_cache.h"

namespace gfx {

class Path;

struct FontMetrics {
  float ascent = 0;   // negative: the distance above the baseline, as y grows downwards
  float descent = 0;  // positive: below the baseline
  float leading = 0;  // extra space between lines the font asks for
};

class Typeface {
 public:
  // Nothing when FreeType does not take the data as a font.
  static std::unique_ptr<Typeface> FromMemory(std::span<const uint8_t> font_data, int32_t face_index = 0);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  std::optional<FontMetrics> Metrics(float size) const;
  // The cached glyph of a code point (the font's missing-glyph shape when it
  // has none), or null when FreeType cannot render it.
  const Glyph* GlyphFor(char32_t code_point, float size) const;
  // Appends the code point's outline at `origin` (the left end of the baseline).
  bool AppendOutline(char32_t code_point, float size, Point origin, Path& path) const;

  // Width of UTF-16 text in 16.16 pixels: advances plus the rounding that the
  // side-bearing deltas of neighbouring glyphs ask for.
  int64_t MeasureText(std::u16string_view text, float size) const;

  const GlyphCache& Cache() const { return cache_; }

 private:
  explicit Typeface(FT_Face face) : face_(face) {}
  bool SelectSize(int32_t size_26_6) const;

  int32_t SizeKey(float size) const;

  FT_Face face_;
  mutable int32_t selected_size_ = 0;
  // The last size asked for, by its bits, and its 26.6 value: text asks for
  // one size a glyph at a time, and rounding a float is dear where we run.
  mutable uint32_t last_size_bits_ = 0;
  mutable int32_t last_size_26_6_ = 0;
  mutable GlyphCache cache_;
};

// Walks UTF-16 by code point; a lone surrogate stands for itself.
class CodePoints {
 public:
  explicit CodePoints(std::u16string_view text) : text_(text) {}
  std::optional<char32_t> Next();

 private:
  std::u16string_view text_;
  size_t at_ = 0;
};

// The kerning that FreeType's side-bearing deltas ask for between a glyph and
// the one before it, in whole pixels as 16.16.
int64_t DeltaAdjustment(int32_t previous_rsb_delta, int32_t lsb_delta);

}  // namespace gfx
