#include "gfx/stroke.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace gfx {

namespace {

// Beyond this ratio of miter length to stroke width a sharp join is cut off square.
constexpr float kMiterLimit = 4;

std::optional<Point> UnitNormal(Point from, Point to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0) return std::nullopt;
  return Point{-dy / length, dx / length};
}

// A polygon in the same turning sense as the segment bands, so that the
// non-zero rule adds it to them instead of cutting it out.
void AddSameWay(Path& path, std::span<Point> polygon) {
  float area = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Point a = polygon[i];
    const Point b = polygon[(i + 1) % polygon.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area < 0) std::ranges::reverse(polygon);
  path.AddPolygon(polygon);
}

// Fills the wedge between two bands meeting at p, on both sides (the inner
// one lies under the bands already): a miter point, or a bevel past the limit.
void AddMiterJoin(Path& path, Point p, Point n1, Point n2, float width) {
  const float half = width / 2;
  const Point sum{n1.x + n2.x, n1.y + n2.y};
  const float squared = sum.x * sum.x + sum.y * sum.y;  // 4 cos^2 of half the turn
  const bool miter = squared * kMiterLimit * kMiterLimit >= 4;
  for (float side : {1.0f, -1.0f}) {
    const float h = half * side;
    const Point a{p.x + n1.x * h, p.y + n1.y * h};
    const Point b{p.x + n2.x * h, p.y + n2.y * h};
    if (miter && squared > 0) {
      const float k = width * side / squared;
      Point wedge[] = {p, a, {p.x + sum.x * k, p.y + sum.y * k}, b};
      AddSameWay(path, wedge);
    } else {
      Point wedge[] = {p, a, b};
      AddSameWay(path, wedge);
    }
  }
}

}  // namespace

void AddStrokedSegment(Path& path, Point p0, Point p1, float width) {
  const float dx = p1.x - p0.x;
  const float dy = p1.y - p0.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0 || width <= 0) return;
  const float nx = -dy / length * width / 2;
  const float ny = dx / length * width / 2;
  Point band[] = {{p0.x + nx, p0.y + ny}, {p1.x + nx, p1.y + ny}, {p1.x - nx, p1.y - ny}, {p0.x - nx, p0.y - ny}};
  AddSameWay(path, band);
}

void AddStrokedPolyline(Path& path, std::span<const Point> points, float width) {
  for (size_t i = 1; i < points.size(); ++i) AddStrokedSegment(path, points[i - 1], points[i], width);
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const auto n1 = UnitNormal(points[i - 1], points[i]);
    const auto n2 = UnitNormal(points[i], points[i + 1]);
    if (n1 && n2 && width > 0) AddMiterJoin(path, points[i], *n1, *n2, width);
  }
}

void AddStrokedRoundRect(Path& path, const Rect& r, float rx, float ry, float width) {
  if (width <= 0) return;
  const float half = width / 2;
  path.AddRoundRect({r.left - half, r.top - half, r.right + half, r.bottom + half}, rx + half, ry + half);
  const Rect inner{r.left + half, r.top + half, r.right - half, r.bottom - half};
  if (inner.IsEmpty()) return;
  // Inner corners follow the outer ones at the stroke's distance.
  path.AddRoundRect(inner, rx - half, ry - half, /*reversed=*/true);
}

}  // namespace gfx
