#include "gfx/stroke.h"

#include <cmath>

namespace gfx {

void AddStrokedSegment(Path& path, Point p0, Point p1, float width) {
  const float dx = p1.x - p0.x;
  const float dy = p1.y - p0.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length == 0 || width <= 0) return;
  const float nx = -dy / length * width / 2;
  const float ny = dx / length * width / 2;
  const Point band[] = {{p0.x + nx, p0.y + ny}, {p1.x + nx, p1.y + ny}, {p1.x - nx, p1.y - ny}, {p0.x - nx, p0.y - ny}};
  path.AddPolygon(band);
}

void AddStrokedPolyline(Path& path, std::span<const Point> points, float width) {
  for (size_t i = 1; i < points.size(); ++i) AddStrokedSegment(path, points[i - 1], points[i], width);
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
