/*
 * The shapes drawn here become paths that end in FillShape, which sets up a Blitter for the
 * current clip and paint and lets FillPath feed it spans. A blurred paint takes a detour: its
 * spans are gathered in a mask, blurred and then blitted. The matrix and clip live in state_,
 * while path clips push masks onto a stack whose newest entry already includes those before it.
 */
#include "gfx/canvas.h"

#include <cmath>

#include "gfx/blitter.h"
#include "gfx/raster.h"
#include "gfx/stroke.h"

namespace gfx {

namespace {

// Collects coverage spans into a mask.
class MaskSink final : public SpanSink {
 public:
  explicit MaskSink(Mask& mask) : mask_(mask) {}
  void Span(int32_t y, int32_t x, int32_t length, uint8_t coverage) override {
    const IRect& b = mask_.Bounds();
    if (y < b.top || y >= b.bottom) return;
    auto row = mask_.Row(y);
    // Coverage is stored, not added, so a later span replaces what an earlier one left on the same
    // pixel.
    for (int32_t i = std::max(x, b.left); i < std::min(x + length, b.right); ++i) row[i - b.left] = coverage;
  }

 private:
  Mask& mask_;
};

IRect RoundRectToPixels(const Rect& r) {
  // Halves round away from zero: 10.4 becomes 10 and 20.5 becomes 21. Two rectangles that share an
  // edge round it to the same place, leaving neither gap nor overlap.
  return {static_cast<int32_t>(std::lround(r.left)), static_cast<int32_t>(std::lround(r.top)),
          static_cast<int32_t>(std::lround(r.right)), static_cast<int32_t>(std::lround(r.bottom))};
}

}  // namespace

Canvas::Canvas(Bitmap& target) : target_(target) { state_.clip = {0, 0, target.Width(), target.Height()}; }

void Canvas::Save(uint32_t flags) {
  State saved = state_;
  saved.flags = flags;
  saved_.push_back(saved);
}

void Canvas::Restore() {
  if (saved_.empty()) return;
  const State saved = saved_.back();
  saved_.pop_back();
  if ((saved.flags & kSaveMatrix) != 0) state_.matrix = saved.matrix;
  if ((saved.flags & kSaveClip) != 0) {
    state_.clip = saved.clip;
    state_.masks = saved.masks;
    // Saves nest and ClipPath appends, so this drops the masks added since the save and never has
    // to grow the vector.
    masks_.resize(saved.masks);
  }
}

void Canvas::ClipRect(const Rect& r, bool antialias) {
  if (!state_.matrix.IsRectilinear()) {
    Path path;
    path.AddRect(r);
    return ClipPath(path, antialias);
  }
  // The rectangle snaps to whole pixels, so antialias has no effect on this route. An existing
  // mask still fits, since the clip can only shrink within its bounds.
  state_.clip = state_.clip.Intersect(RoundRectToPixels(state_.matrix.MapRect(r)));
}

void Canvas::ClipPath(const Path& path, bool antialias) {
  // A clip that cannot be made clips everything away: drawing less is safe, drawing outside it is not.
  auto mask = Mask::Allocate(state_.clip);
  if (!mask) {
    state_.clip = {};
    return;
  }
  MaskSink sink(*mask);
  if (!FillPath(path, state_.matrix, state_.clip, antialias, sink)) {
    state_.clip = {};
    return;
  }
  // Merging the outer mask in lets ClipMask return just the newest one: coverage 128 under 128
  // leaves about 64. It has to happen before the push_back below, which may move the vector's
  // storage and leave outer dangling.
  if (const Mask* outer = ClipMask()) {
    for (int32_t y = state_.clip.top; y < state_.clip.bottom; ++y) {
      auto row = mask->Row(y);
      for (int32_t x = state_.clip.left; x < state_.clip.right; ++x) {
        row[x - state_.clip.left] = static_cast<uint8_t>(MulDiv255(row[x - state_.clip.left], outer->At(x, y)));
      }
    }
  }
  masks_.resize(state_.masks);
  masks_.push_back(std::move(*mask));
  state_.masks = masks_.size();
}

void Canvas::PrepareSource(const Paint& paint, Blitter& blitter) const {
  if (paint.gradient) {
    // This is the canvas matrix, not the one given to FillShape: DrawPaint and hairlines pass an
    // identity with device geometry, yet their gradients must still follow the canvas. The blitter
    // keeps pointers into paint, which therefore has to outlive it.
    const auto inverse = state_.matrix.Invert();
    blitter.SetGradient(&*paint.gradient, inverse.value_or(Matrix{}));
    blitter.SetFade(paint.Alpha());
    blitter.SetColorFilter(paint.color_filter ? &*paint.color_filter : nullptr);
    return;
  }
  const Pixel colour = Premultiply(paint.color);
  blitter.SetSolid(paint.color_filter ? paint.color_filter->Apply(colour) : colour);
}

void Canvas::FillShape(const Path& path, const Matrix& matrix, const Paint& paint) {
  Blitter blitter(target_, state_.clip, ClipMask());
  PrepareSource(paint, blitter);
  if (paint.blur) return FillBlurred(path, matrix, paint, blitter);
  // A path beyond the rasteriser's limits draws nothing.
  static_cast<void>(FillPath(path, matrix, state_.clip, paint.antialias, blitter));
}

void Canvas::FillBlurred(const Path& path, const Matrix& matrix, const Paint& paint, Blitter& blitter) {
  // The shape is gathered a blur's reach beyond the clip, so that what lies just outside still glows in.
  const int32_t reach = paint.blur->Extent();
  const IRect area{state_.clip.left - reach, state_.clip.top - reach, state_.clip.right + reach,
                   state_.clip.bottom + reach};
  // Intersecting with the shape's bounds keeps the mask small. For a clip from 0 to 100 and a
  // reach of 12, at most columns -12 to 112 are gathered; coverage further out could not spread
  // back into the clip.
  auto shape = Mask::Allocate(area.Intersect(matrix.MapRect(path.Bounds()).RoundOut().Outset(1)));
  if (!shape) return;
  MaskSink sink(*shape);
  if (!FillPath(path, matrix, shape->Bounds(), paint.antialias, sink)) return;
  if (auto blurred = ApplyBlur(*shape, *paint.blur)) BlitMask(*blurred, blitter);
}

void Canvas::BlitMask(const Mask& mask, Blitter& blitter) {
  const IRect& b = mask.Bounds();
  for (int32_t y = b.top; y < b.bottom; ++y) blitter.MaskedSpan(y, b.left, b.Width(), mask.Row(y).data());
}

void Canvas::DrawPaint(const Paint& paint) {
  const IRect& c = state_.clip;
  Path path;
  path.AddRect({static_cast<float>(c.left), static_cast<float>(c.top), static_cast<float>(c.right),
                static_cast<float>(c.bottom)});
  Paint plain = paint;
  // The path ends at the clip's edges, so a blur would dim the fill there.
  plain.blur.reset();
  FillShape(path, Matrix{}, plain);
}

void Canvas::DrawRect(const Rect& r, const Paint& paint) { DrawRoundRect(r, 0, 0, paint); }

void Canvas::DrawRoundRect(const Rect& r, float rx, float ry, const Paint& paint) {
  Path path;
  if (paint.style == Paint::Style::kFill) {
    path.AddRoundRect(r, rx, ry);
  } else if (paint.stroke_width > 0) {
    AddStrokedRoundRect(path, r, rx, ry, paint.stroke_width);
  } else {
    // A hairline: the one-pixel band inside the rectangle's edges on the device.
    AddStrokedRoundRect(path, {r.left + 0.5f, r.top + 0.5f, r.right - 0.5f, r.bottom - 0.5f}, rx, ry, 1);
  }
  FillShape(path, state_.matrix, paint);
}

void Canvas::DrawLine(Point p0, Point p1, const Paint& paint) {
  const Point points[] = {p0, p1};
  DrawPolyline(points, paint);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
  if (paint.stroke_width <= 0) return StrokeHairline(points, paint);
  Path path;
  AddStrokedPolyline(path, points, paint.stroke_width);
  FillShape(path, state_.matrix, paint);
}

// A hairline is one pixel wide on the device whatever the matrix. It runs
// through pixel centres: a line along y = 2 lights row 2, from its start
// column up to (not including) its end column.
void Canvas::StrokeHairline(std::span<const Point> points, const Paint& paint) {
  Path path;
  for (size_t i = 1; i < points.size(); ++i) {
    Point a = state_.matrix.Map(points[i - 1]);
    Point b = state_.matrix.Map(points[i]);
    // A segment at exactly 45 degrees counts as flat. A steep one moves sideways: x = 3 becomes
    // 3.5, and a width of 1 then fills column 3.
    const bool flat = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
    const Point shift = flat ? Point{0, 0.5f} : Point{0.5f, 0};
    AddStrokedSegment(path, {a.x + shift.x, a.y + shift.y}, {b.x + shift.x, b.y + shift.y}, 1);
  }
  FillShape(path, Matrix{}, paint);
}

void Canvas::DrawPath(const Path& path, const Paint& paint) { FillShape(path, state_.matrix, paint); }

}  // namespace gfx
