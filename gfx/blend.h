// The integer pixel kernels under every drawing call: source-over on
// premultiplied pixels, dst = src + dst * (255 - src alpha) / 255, rounded
// exactly per channel. Two channels travel in one 32-bit word (0x00RR00BB and
// 0x00AA00GG), so a pixel costs two multiplies and no division or float; the
// faded copies of the compositor spread all four channels over one 64-bit
// word and scale them with one multiply. The helpers are always inlined: a
// call per pixel costs more than the blend where we run, and the firmware
// is built for size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/pixel.h"

namespace gfx {

inline constexpr uint32_t kLanes = 0x00FF00FF;

// Each channel of `pixel` times `scale` / 255, rounded exactly like MulDiv255.
[[gnu::always_inline]] constexpr Pixel ScalePixel(Pixel pixel, uint32_t scale) {
  uint32_t rb = (pixel & kLanes) * scale + 0x00800080;
  uint32_t ag = ((pixel >> 8) & kLanes) * scale + 0x00800080;
  rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
  ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
  return rb | (ag << 8);
}

[[gnu::always_inline]] constexpr Pixel SourceOver(Pixel src, Pixel dst) {
  const uint32_t alpha = AlphaOf(src);
  if (alpha == kChannelMax) return src;
  return src + ScalePixel(dst, kChannelMax - alpha);
}

// The four channels of a pixel in the four 16-bit lanes of a word (B, R, G, A
// from the bottom), so that one multiply scales them all.
inline constexpr uint64_t kWideLanes = 0x00FF00FF00FF00FF;

[[gnu::always_inline]] constexpr uint64_t Widen(Pixel pixel) {
  return (pixel & kLanes) | (static_cast<uint64_t>(pixel & ~kLanes) << 24);
}

[[gnu::always_inline]] constexpr Pixel Narrow(uint64_t wide) {
  return static_cast<Pixel>((wide & kLanes) | ((wide >> 24) & ~kLanes));
}

// Each lane times `scale` / 255, rounded as ScalePixel rounds.
[[gnu::always_inline]] constexpr uint64_t ScaleWide(uint64_t wide, uint32_t scale) {
  const uint64_t t = wide * scale + 0x0080008000800080;
  return ((t + ((t >> 8) & kWideLanes)) >> 8) & kWideLanes;
}

// An opaque source faded by `alpha` over `dst`: SourceOver(ScalePixel(src,
// alpha), dst), whose source alpha is `alpha` itself. The two rounded
// products never sum past 255 in a lane.
[[gnu::always_inline]] constexpr Pixel FadeOpaqueOver(Pixel src, Pixel dst, uint32_t alpha) {
  return Narrow(ScaleWide(Widen(src), alpha) + ScaleWide(Widen(dst), kChannelMax - alpha));
}

// Copies n pixels; 64 bits at a time, as string instructions are slow where we run.
inline void CopyRow(Pixel* dst, const Pixel* src, size_t n) {
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    uint64_t pair;
    __builtin_memcpy(&pair, src + i, sizeof pair);
    __builtin_memcpy(dst + i, &pair, sizeof pair);
  }
  if (i < n) dst[i] = src[i];
}

[[gnu::always_inline]] inline void BlendPixel(Pixel* dst, Pixel src) {
  const uint32_t alpha = AlphaOf(src);
  if (alpha == kChannelMax) {
    *dst = src;
  } else if (alpha != 0) {
    *dst = src + ScalePixel(*dst, kChannelMax - alpha);
  }
}

// Stores of text and shapes are mostly transparent: two source pixels are
// read at a time, and a pair of transparent ones costs one test.
inline void BlendRow(Pixel* dst, const Pixel* src, size_t n) {
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    uint64_t pair;
    __builtin_memcpy(&pair, src + i, sizeof pair);
    if (pair == 0) continue;
    BlendPixel(dst + i, static_cast<Pixel>(pair));
    BlendPixel(dst + i + 1, static_cast<Pixel>(pair >> 32));
  }
  if (i < n) BlendPixel(dst + i, src[i]);
}

// Source pixels faded by `alpha` (0 ... 255) before blending.
inline void BlendRowFaded(Pixel* dst, const Pixel* src, size_t n, uint32_t alpha) {
  for (size_t i = 0; i < n; ++i) {
    const Pixel s = ScalePixel(src[i], alpha);
    if (s != 0) dst[i] = SourceOver(s, dst[i]);
  }
}

// BlendRowFaded for opaque source pixels, the same result in fewer steps:
// two pixels a 64-bit load and store.
inline void BlendOpaqueRowFaded(Pixel* dst, const Pixel* src, size_t n, uint32_t alpha) {
  size_t i = 0;
  for (; i + 2 <= n; i += 2) {
    uint64_t s;
    uint64_t d;
    __builtin_memcpy(&s, src + i, sizeof s);
    __builtin_memcpy(&d, dst + i, sizeof d);
    const uint64_t low = FadeOpaqueOver(static_cast<Pixel>(s), static_cast<Pixel>(d), alpha);
    const uint64_t high = FadeOpaqueOver(static_cast<Pixel>(s >> 32), static_cast<Pixel>(d >> 32), alpha);
    d = low | (high << 32);
    __builtin_memcpy(dst + i, &d, sizeof d);
  }
  if (i < n) dst[i] = FadeOpaqueOver(src[i], dst[i], alpha);
}

// 64 bits at a time, like CopyRow.
inline void FillRow(Pixel* dst, size_t n, Pixel value) {
  const uint64_t pair = value | (static_cast<uint64_t>(value) << 32);
  size_t i = 0;
  for (; i + 2 <= n; i += 2) __builtin_memcpy(dst + i, &pair, sizeof pair);
  if (i < n) dst[i] = value;
}

// One source pixel over n pixels.
inline void BlendSolidRow(Pixel* dst, size_t n, Pixel src) {
  const uint32_t alpha = AlphaOf(src);
  if (alpha == kChannelMax) return FillRow(dst, n, src);
  if (alpha == 0) return;
  const uint32_t inverse = kChannelMax - alpha;
  for (size_t i = 0; i < n; ++i) dst[i] = src + ScalePixel(dst[i], inverse);
}

// One source pixel weighted by coverage values (0 ... 255), one a pixel: a
// glyph or a shape's edge in a solid colour.
// A transparent destination, as in a freshly erased store, takes the
// weighted source as it is.
inline void BlendSolidRowMasked(Pixel* dst, Pixel src, const uint8_t* coverage, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = coverage[i];
    if (c == 0) continue;
    const Pixel s = c == kChannelMax ? src : ScalePixel(src, c);
    dst[i] = dst[i] == kTransparent ? s : SourceOver(s, dst[i]);
  }
}

// Source pixels weighted by coverage values (0 ... 255), one a pixel.
inline void BlendRowMasked(Pixel* dst, const Pixel* src, const uint8_t* coverage, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = coverage[i];
    if (c == 0) continue;
    const Pixel s = c == kChannelMax ? src[i] : ScalePixel(src[i], c);
    dst[i] = SourceOver(s, dst[i]);
  }
}

}  // namespace gfx
