// Turns coverage into pixels: every span of a filled shape, glyph or bitmap
// passes through here, is cut to the clip rectangle and clip mask, takes its
// colour from the source (a solid colour, a gradient or a sampled bitmap),
// passes the colour filter and the fade, and is blended source-over.
#pragma once

#include <cstdint>

#include "gfx/bitmap.h"
#include "gfx/color_matrix.h"
#include "gfx/gradient.h"
#include "gfx/mask.h"
#include "gfx/matrix.h"
#include "gfx/raster.h"

namespace gfx {

// Where a bitmap's pixels are read from: device positions map through
// `device_to_source` into `source`, restricted to `area` and filtered bilinearly.
struct BitmapSource {
  const Bitmap* bitmap = nullptr;
  IRect area;
  Matrix device_to_source;
};

class Blitter final : public SpanSink {
 public:
  Blitter(Bitmap& target, const IRect& clip, const Mask* clip_mask);

  void SetSolid(Pixel pixel) { solid_ = pixel; }
  void SetGradient(const RadialGradient* gradient, const Matrix& device_to_local);
  void SetBitmap(const BitmapSource& source) { bitmap_ = source; }
  void SetColorFilter(const ColorMatrix* filter) { filter_ = filter; }
  // Scales what the gradient or bitmap gives (0 ... 255).
  void SetFade(uint32_t alpha) { fade_ = alpha; }

  void Span(int32_t y, int32_t x, int32_t length, uint8_t coverage) override;
  // A run with one coverage value a pixel.
  void MaskedSpan(int32_t y, int32_t x, int32_t length, const uint8_t* coverage);

 private:
  static constexpr int32_t kChunk = 256;

  void Chunk(int32_t y, int32_t x, int32_t n, const uint8_t* coverage, uint8_t constant);
  void Shade(int32_t y, int32_t x, int32_t n, Pixel* out) const;
  void SampleBitmap(int32_t y, int32_t x, int32_t n, Pixel* out) const;
  bool Clip(int32_t y, int32_t& x, int32_t& length, int32_t& skipped) const;

  Bitmap& target_;
  IRect clip_;
  const Mask* clip_mask_;
  Pixel solid_ = 0;
  const RadialGradient* gradient_ = nullptr;
  Matrix device_to_local_;
  BitmapSource bitmap_;
  const ColorMatrix* filter_ = nullptr;
  uint32_t fade_ = kChannelMax;
};

}  // namespace gfx
