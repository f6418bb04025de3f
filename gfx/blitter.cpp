/*
 * Spans are cut to the clip rectangle and handed on in pieces small enough for fixed stack
 * buffers. Chunk then picks the cheapest blend: a solid colour without a clip mask goes straight
 * to the target, while other cases first build a row of weights and a row of colours. The Set
 * calls must come before the spans they are meant for, and a gradient takes precedence over a
 * bitmap.
 */
#include "gfx/blitter.h"

#include <algorithm>

#include "gfx/blend.h"

namespace gfx {

namespace {

constexpr int32_t kFixedShift = 16;
constexpr float kFixedOne = 1 << kFixedShift;
constexpr uint32_t kWeightOne = 256;

// (a * (256 - f) + b * f) / 256 per channel, two channels a multiply.
Pixel Lerp(Pixel a, Pixel b, uint32_t f) {
  // f runs from 0 to 256, and 0 gives a exactly. The weights add up to 256, so a channel's sum is
  // at most 255 * 256 = 65280 and cannot carry into the next lane. Channels 100 and 200 with f =
  // 64 give (100 * 192 + 200 * 64) / 256 = 125.
  const uint32_t g = kWeightOne - f;
  const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f) >> 8) & kLanes;
  const uint32_t ag = ((((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f) >> 8) & kLanes;
  return rb | (ag << 8);
}

}  // namespace

Blitter::Blitter(Bitmap& target, const IRect& clip, const Mask* clip_mask)
    : target_(target), clip_(clip.Intersect({0, 0, target.Width(), target.Height()})), clip_mask_(clip_mask) {}

void Blitter::SetGradient(const RadialGradient* gradient, const Matrix& device_to_local) {
  gradient_ = gradient;
  device_to_local_ = device_to_local;
}

bool Blitter::Clip(int32_t y, int32_t& x, int32_t& length, int32_t& skipped) const {
  if (y < clip_.top || y >= clip_.bottom) return false;
  const int32_t left = std::max(x, clip_.left);
  const int32_t right = std::min(x + length, clip_.right);
  if (left >= right) return false;
  // Taken before x moves, because MaskedSpan needs it to find the first kept pixel's coverage.
  // With x = -3 and a clip starting at 0, skipped is 3.
  skipped = left - x;
  x = left;
  length = right - left;
  return true;
}

void Blitter::Span(int32_t y, int32_t x, int32_t length, uint8_t coverage) {
  int32_t skipped = 0;
  if (!Clip(y, x, length, skipped)) return;
  for (int32_t done = 0; done < length; done += kChunk) {
    Chunk(y, x + done, std::min(kChunk, length - done), nullptr, coverage);
  }
}

void Blitter::MaskedSpan(int32_t y, int32_t x, int32_t length, const uint8_t* coverage) {
  int32_t skipped = 0;
  if (!Clip(y, x, length, skipped)) return;
  for (int32_t done = 0; done < length; done += kChunk) {
    Chunk(y, x + done, std::min(kChunk, length - done), coverage + skipped + done, 0);
  }
}

void Blitter::Chunk(int32_t y, int32_t x, int32_t n, const uint8_t* coverage, uint8_t constant) {
  Pixel* dst = &target_.At(x, y);
  // A solid colour skips Shade, so neither filter_ nor fade_ touches it; the caller has to work
  // both into the colour given to SetSolid.
  const bool plain = gradient_ == nullptr && bitmap_.bitmap == nullptr;
  if (plain && coverage == nullptr && clip_mask_ == nullptr) {
    return BlendSolidRow(dst, static_cast<size_t>(n), constant == 0xFF ? solid_ : ScalePixel(solid_, constant));
  }
  if (plain && clip_mask_ == nullptr) return BlendSolidRowMasked(dst, solid_, coverage, static_cast<size_t>(n));
  uint8_t weights[kChunk];
  for (int32_t i = 0; i < n; ++i) weights[i] = coverage != nullptr ? coverage[i] : constant;
  if (clip_mask_ != nullptr) {
    for (int32_t i = 0; i < n; ++i) weights[i] = static_cast<uint8_t>(MulDiv255(weights[i], clip_mask_->At(x + i, y)));
  }
  Pixel colours[kChunk];
  if (plain) {
    FillRow(colours, static_cast<size_t>(n), solid_);
  } else {
    Shade(y, x, n, colours);
  }
  BlendRowMasked(dst, colours, weights, static_cast<size_t>(n));
}

void Blitter::Shade(int32_t y, int32_t x, int32_t n, Pixel* out) const {
  if (gradient_ != nullptr) {
    gradient_->ShadeRow(device_to_local_, x, y, n, out);
  } else {
    SampleBitmap(y, x, n, out);
  }
  if (filter_ != nullptr) filter_->ApplyRow({out, static_cast<size_t>(n)});
  if (fade_ != kChannelMax) {
    for (int32_t i = 0; i < n; ++i) out[i] = ScalePixel(out[i], fade_);
  }
}

void Blitter::SampleBitmap(int32_t y, int32_t x, int32_t n, Pixel* out) const {
  const Matrix& m = bitmap_.device_to_source;
  const Bitmap& source = *bitmap_.bitmap;
  const IRect& area = bitmap_.area;
  // Pixel centres map to pixel centres; the sample's top-left neighbour sits half a pixel back.
  const Point start = m.Map({x + 0.5f, y + 0.5f});
  auto u = static_cast<int64_t>((start.x - 0.5f) * kFixedOne);
  auto v = static_cast<int64_t>((start.y - 0.5f) * kFixedOne);
  // One device pixel to the right adds sx to u and ky to v. Each chunk maps its start afresh, so
  // rounding in these steps builds up over at most 256 pixels.
  const auto du = static_cast<int64_t>(m.sx * kFixedOne);
  const auto dv = static_cast<int64_t>(m.ky * kFixedOne);
  for (int32_t i = 0; i < n; ++i, u += du, v += dv) {
    // The right shift floors, also below zero: u = -16384, a quarter pixel before the first
    // centre, gives column -1 and fx 192. If area starts at 0, the clamps then make both
    // neighbours pixel 0, so edge pixels repeat and nothing outside area bleeds in. The clamps
    // need a non-empty area.
    const int64_t column = u >> kFixedShift;
    const int64_t row = v >> kFixedShift;
    const auto fx = static_cast<uint32_t>((u >> 8) & 0xFF);
    const auto fy = static_cast<uint32_t>((v >> 8) & 0xFF);
    const auto x0 = static_cast<int32_t>(std::clamp<int64_t>(column, area.left, area.right - 1));
    const auto x1 = static_cast<int32_t>(std::clamp<int64_t>(column + 1, area.left, area.right - 1));
    const auto y0 = static_cast<int32_t>(std::clamp<int64_t>(row, area.top, area.bottom - 1));
    const auto y1 = static_cast<int32_t>(std::clamp<int64_t>(row + 1, area.top, area.bottom - 1));
    const Pixel top = Lerp(source.At(x0, y0), source.At(x1, y0), fx);
    const Pixel bottom = Lerp(source.At(x0, y1), source.At(x1, y1), fx);
    out[i] = Lerp(top, bottom, fy);
  }
}

}  // namespace gfx
