// Bitmaps on the canvas: the compositor's copies of backing stores take the
// aligned path (rows copied or blended as they are); stretched, turned or
// clipped-by-path bitmaps are sampled under the destination's coverage.
#include <cmath>

#include "gfx/blend.h"
#include "gfx/blitter.h"
#include "gfx/canvas.h"
#include "gfx/raster.h"

namespace gfx {

namespace {

bool IsWhole(float value) { return value == std::floor(value); }

}  // namespace

void Canvas::DrawBitmap(const Bitmap& bitmap, float x, float y, const Paint* paint) {
  DrawBitmapRect(bitmap, nullptr,
                 {x, y, x + static_cast<float>(bitmap.Width()), y + static_cast<float>(bitmap.Height())}, paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const IRect* source, const Rect& destination, const Paint* paint) {
  if (bitmap.Empty() || destination.IsEmpty()) return;
  const IRect whole{0, 0, bitmap.Width(), bitmap.Height()};
  const IRect area = source != nullptr ? source->Intersect(whole) : whole;
  if (area.IsEmpty()) return;
  if (CopyAligned(bitmap, area, destination, paint)) return;

  // Device -> local -> source: the destination rectangle maps onto the source area.
  const auto inverse = state_.matrix.Invert();
  if (!inverse) return;
  const float sx = static_cast<float>(area.Width()) / destination.Width();
  const float sy = static_cast<float>(area.Height()) / destination.Height();
  const Matrix local_to_source{sx, 0, area.left - destination.left * sx, 0, sy, area.top - destination.top * sy};
  Blitter blitter(target_, state_.clip, ClipMask());
  blitter.SetBitmap({&bitmap, area, local_to_source.Concat(*inverse)});
  if (paint != nullptr) {
    blitter.SetFade(paint->Alpha());
    blitter.SetColorFilter(paint->color_filter ? &*paint->color_filter : nullptr);
  }
  Path path;
  path.AddRect(destination);
  static_cast<void>(FillPath(path, state_.matrix, state_.clip, paint != nullptr && paint->antialias, blitter));
}

// One source pixel onto one device pixel under a whole-pixel translation and
// a rectangular clip: rows are copied (opaque, unfaded) or blended directly.
bool Canvas::CopyAligned(const Bitmap& bitmap, const IRect& source, const Rect& destination, const Paint* paint) {
  const Matrix& m = state_.matrix;
  const float left = destination.left + m.tx;
  const float top = destination.top + m.ty;
  if (!m.IsTranslate() || ClipMask() != nullptr || !IsWhole(left) || !IsWhole(top) ||
      destination.Width() != static_cast<float>(source.Width()) ||
      destination.Height() != static_cast<float>(source.Height()) || (paint != nullptr && paint->color_filter)) {
    return false;
  }
  const auto dx = static_cast<int32_t>(left) - source.left;
  const auto dy = static_cast<int32_t>(top) - source.top;
  const IRect area = IRect{source.left + dx, source.top + dy, source.right + dx, source.bottom + dy}.Intersect(
      state_.clip.Intersect({0, 0, target_.Width(), target_.Height()}));
  const uint32_t fade = paint != nullptr ? paint->Alpha() : kChannelMax;
  if (area.IsEmpty() || fade == 0) return true;
  const auto n = static_cast<size_t>(area.Width());
  for (int32_t y = area.top; y < area.bottom; ++y) {
    Pixel* dst = &target_.At(area.left, y);
    const Pixel* src = bitmap.Row(y - dy).data() + (area.left - dx);
    if (fade != kChannelMax && bitmap.IsOpaque()) {
      BlendOpaqueRowFaded(dst, src, n, fade);
    } else if (fade != kChannelMax) {
      BlendRowFaded(dst, src, n, fade);
    } else if (bitmap.IsOpaque()) {
      CopyRow(dst, src, n);
    } else {
      BlendRow(dst, src, n);
    }
  }
  return true;
}

}  // namespace gfx
