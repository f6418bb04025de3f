// The integer pixel kernels under every drawing call: source-over on
// premultiplied pixels, dst = src + dst * (255 - src alpha) / 255, rounded
// exactly per channel. Two channels travel in one 32-bit word (0x00RR00BB and
// 0x00AA00GG), so a pixel costs two multiplies and no division or float.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx/pixel.h"

namespace gfx {

inline constexpr uint32_t kLanes = 0x00FF00FF;

// Each channel of `pixel` times `scale` / 255, rounded exactly like MulDiv255.
constexpr Pixel ScalePixel(Pixel pixel, uint32_t scale) {
  uint32_t rb = (pixel & kLanes) * scale + 0x00800080;
  uint32_t ag = ((pixel >> 8) & kLanes) * scale + 0x00800080;
  rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
  ag = ((ag + ((ag >> 8) & kLanes)) >> 8) & kLanes;
  return rb | (ag << 8);
}

constexpr Pixel SourceOver(Pixel src, Pixel dst) {
  const uint32_t alpha = AlphaOf(src);
  if (alpha == kChannelMax) return src;
  return src + ScalePixel(dst, kChannelMax - alpha);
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

inline void BlendRow(Pixel* dst, const Pixel* src, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Pixel s = src[i];
    const uint32_t alpha = AlphaOf(s);
    if (alpha == kChannelMax) {
      dst[i] = s;
    } else if (alpha != 0) {
      dst[i] = s + ScalePixel(dst[i], kChannelMax - alpha);
    }
  }
}

// Source pixels faded by `alpha` (0 ... 255) before blending.
inline void BlendRowFaded(Pixel* dst, const Pixel* src, size_t n, uint32_t alpha) {
  for (size_t i = 0; i < n; ++i) {
    const Pixel s = ScalePixel(src[i], alpha);
    if (s != 0) dst[i] = SourceOver(s, dst[i]);
  }
}

inline void FillRow(Pixel* dst, size_t n, Pixel value) {
  for (size_t i = 0; i < n; ++i) dst[i] = value;
}

// One source pixel over n pixels.
inline void BlendSolidRow(Pixel* dst, size_t n, Pixel src) {
  const uint32_t alpha = AlphaOf(src);
  if (alpha == kChannelMax) return FillRow(dst, n, src);
  if (alpha == 0) return;
  const uint32_t inverse = kChannelMax - alpha;
  for (size_t i = 0; i < n; ++i) dst[i] = src + ScalePixel(dst[i], inverse);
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
