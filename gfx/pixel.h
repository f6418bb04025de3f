// Pixels and colours of the 2D kit. A pixel is one 32-bit word 0xAARRGGBB, so
// in memory its bytes are B, G, R, A: the order that the graphics output's Blt
// takes, which lets a composed frame go to the screen without conversion.
//
// Pixels in a bitmap are premultiplied: each colour channel already carries
// the pixel's alpha (R, G, B <= A). Source-over then needs one multiply per
// channel, and fully opaque and fully transparent sources are exact.
// A Color, as the paint and the widgets name it, is the same word but not
// premultiplied; Premultiply() turns one into a pixel.
#pragma once

#include <cstdint>

namespace gfx {

using Pixel = uint32_t;  // premultiplied 0xAARRGGBB
using Color = uint32_t;  // straight (not premultiplied) 0xAARRGGBB

inline constexpr uint32_t kAlphaShift = 24;
inline constexpr uint32_t kRedShift = 16;
inline constexpr uint32_t kGreenShift = 8;
inline constexpr uint32_t kBlueShift = 0;
inline constexpr uint32_t kChannelMax = 255;
inline constexpr Pixel kTransparent = 0;

constexpr uint32_t AlphaOf(uint32_t word) { return word >> kAlphaShift; }
constexpr uint32_t RedOf(uint32_t word) { return (word >> kRedShift) & 0xFF; }
constexpr uint32_t GreenOf(uint32_t word) { return (word >> kGreenShift) & 0xFF; }
constexpr uint32_t BlueOf(uint32_t word) { return (word >> kBlueShift) & 0xFF; }

constexpr uint32_t PackArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << kAlphaShift) | (r << kRedShift) | (g << kGreenShift) | (b << kBlueShift);
}

// round(x * y / 255) for x, y in 0 ... 255, exact, without a division.
constexpr uint32_t MulDiv255(uint32_t x, uint32_t y) {
  const uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// round(x * 255 / a) for x <= a, a > 0: undoes MulDiv255 as closely as the
// eight bits allow. Used off the pixel loops only (gradients, colour filters).
constexpr uint32_t DivMul255(uint32_t x, uint32_t a) { return (x * kChannelMax + a / 2) / a; }

constexpr Pixel Premultiply(Color color) {
  const uint32_t a = AlphaOf(color);
  return PackArgb(a, MulDiv255(RedOf(color), a), MulDiv255(GreenOf(color), a), MulDiv255(BlueOf(color), a));
}

constexpr Color Unpremultiply(Pixel pixel) {
  const uint32_t a = AlphaOf(pixel);
  if (a == 0) return 0;
  return PackArgb(a, DivMul255(RedOf(pixel), a), DivMul255(GreenOf(pixel), a), DivMul255(BlueOf(pixel), a));
}

}  // namespace gfx
