// A canvas draws into one bitmap that it borrows. It keeps a matrix and a
// clip (a device rectangle and, after a path clip, a coverage mask), both
// saved and restored on a stack. Drawing never reaches outside the bitmap.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/geometry.h"
#include "gfx/mask.h"
#include "gfx/matrix.h"
#include "gfx/paint.h"
#include "gfx/path.h"

namespace gfx {

class Blitter;

class Canvas {
 public:
  enum SaveFlags : uint32_t { kSaveMatrix = 1, kSaveClip = 2, kSaveAll = kSaveMatrix | kSaveClip };

  explicit Canvas(Bitmap& target);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Bitmap& Target() { return target_; }

  // Save keeps what `flags` name; Restore brings back the last save. A
  // Restore without a Save does nothing.
  void Save(uint32_t flags = kSaveAll);
  void Restore();
  size_t SaveDepth() const { return saved_.size(); }

  void Translate(float dx, float dy) { Concat(Matrix::Translate(dx, dy)); }
  void Scale(float sx, float sy) { Concat(Matrix::Scale(sx, sy)); }
  void Rotate(float degrees, float px = 0, float py = 0) { Concat(Matrix::Rotate(degrees, px, py)); }
  void Concat(const Matrix& m) { state_.matrix = state_.matrix.Concat(m); }
  const Matrix& GetMatrix() const { return state_.matrix; }

  // Both intersect with the current clip.
  void ClipRect(const Rect& r, bool antialias = false);
  void ClipPath(const Path& path, bool antialias = false);
  IRect ClipBounds() const { return state_.clip; }

  void DrawPaint(const Paint& paint);
  void DrawRect(const Rect& r, const Paint& paint);
  void DrawRoundRect(const Rect& r, float rx, float ry, const Paint& paint);
  void DrawLine(Point p0, Point p1, const Paint& paint);
  // An open polyline through the points, stroked with the paint.
  void DrawPolyline(std::span<const Point> points, const Paint& paint);
  // Fills the path whatever the paint's style.
  void DrawPath(const Path& path, const Paint& paint);

  // Without a paint a bitmap is copied as it is; a paint fades it by its
  // alpha and may filter its colours. Stretched and turned bitmaps are
  // filtered bilinearly.
  void DrawBitmap(const Bitmap& bitmap, float x, float y, const Paint* paint = nullptr);
  // `source` (null for the whole bitmap) drawn into `destination`.
  void DrawBitmapRect(const Bitmap& bitmap, const IRect* source, const Rect& destination, const Paint* paint = nullptr);

  // UTF-16 text, left end of the baseline at (x, y), in the paint's typeface,
  // size and colour; surrogate pairs form one character.
  void DrawText(std::u16string_view text, float x, float y, const Paint& paint);

 private:
  struct State {
    Matrix matrix;
    IRect clip;
    size_t masks = 0;  // how many of masks_ make up the clip
    uint32_t flags = 0;
  };

  const Mask* ClipMask() const { return state_.masks == 0 ? nullptr : &masks_[state_.masks - 1]; }
  void FillShape(const Path& path, const Matrix& matrix, const Paint& paint);
  void FillBlurred(const Path& path, const Matrix& matrix, const Paint& paint, Blitter& blitter);
  void PrepareSource(const Paint& paint, Blitter& blitter) const;
  void StrokeHairline(std::span<const Point> points, const Paint& paint);
  bool CopyAligned(const Bitmap& bitmap, const IRect& source, const Rect& destination, const Paint* paint);
  void BlitMask(const Mask& mask, Blitter& blitter);
  void DrawGlyphRun(std::u16string_view text, float x, float y, const Paint& paint);
  void DrawSolidGlyphRun(std::u16string_view text, float x, float y, const Paint& paint);

  Bitmap& target_;
  State state_;
  std::vector<State> saved_;
  std::vector<Mask> masks_;
};

}  // namespace gfx
