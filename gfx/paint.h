// How a shape, a bitmap or a text is drawn: colour or gradient, fill or
// stroke, anti-aliasing, a colour filter and a blur mask filter, and for text
// the typeface and size. A paint is a plain value that the caller keeps.
#pragma once

#include <optional>

#include "gfx/blur.h"
#include "gfx/color_matrix.h"
#include "gfx/gradient.h"
#include "gfx/pixel.h"

namespace gfx {

class Typeface;

inline constexpr float kDefaultTextSize = 12;

struct Paint {
  enum class Style { kFill, kStroke };

  Color color = 0xFF000000;  // straight ARGB; with a bitmap only its alpha counts
  Style style = Style::kFill;
  float stroke_width = 0;  // 0 draws a one-pixel hairline whatever the matrix
  bool antialias = false;
  std::optional<RadialGradient> gradient;  // replaces the colour's channels, keeps its alpha as a fade
  std::optional<ColorMatrix> color_filter;
  std::optional<BlurFilter> blur;      // see SetBlur
  const Typeface* typeface = nullptr;  // borrowed; null draws no text
  float text_size = kDefaultTextSize;

  uint32_t Alpha() const { return AlphaOf(color); }
  // A blur of radius 0 or less is no filter at all.
  void SetBlur(float radius, BlurStyle style) {
    if (radius > 0) {
      blur = BlurFilter{radius, style};
    } else {
      blur.reset();
    }
  }
};

}  // namespace gfx
