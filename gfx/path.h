// A path: closed or open contours of straight and cubic segments, in the
// canvas's own coordinates. Paths are filled with the non-zero rule, so
// overlapping pieces that run the same way join into one shape.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/geometry.h"

namespace gfx {

class Path {
 public:
  enum class Tag : uint8_t { kOn, kQuadratic, kCubic };  // a point on the contour, or a control point

  void MoveTo(Point p);
  void LineTo(Point p);
  void QuadTo(Point c, Point p);
  void CubicTo(Point c1, Point c2, Point p);
  void Close();

  void AddRect(const Rect& r);
  // Corners of radii rx, ry (clamped to half the sides); `reversed` runs the
  // contour the other way, which cuts the shape out of an enclosing one.
  void AddRoundRect(const Rect& r, float rx, float ry, bool reversed = false);
  void AddPolygon(std::span<const Point> points);

  bool IsEmpty() const { return points_.empty(); }
  // The box around every point, control points included.
  Rect Bounds() const;
  std::span<const Point> Points() const { return points_; }
  std::span<const Tag> Tags() const { return tags_; }
  // Index of the last point of each contour.
  std::span<const uint32_t> ContourEnds() const { return ends_; }

 private:
  void EndContour();

  std::vector<Point> points_;
  std::vector<Tag> tags_;
  std::vector<uint32_t> ends_;
  bool open_ = false;
};

}  // namespace gfx
