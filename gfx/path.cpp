/*
 * Collects contours as parallel arrays: a point and a tag for each position, and the index of the
 * last point of each finished contour. The drawing calls append to the open contour and start one
 * when none is open, and the shape helpers are built from those calls. Points and tags must grow
 * together, because the rasteriser reads them by the same index.
 */
#include "gfx/path.h"

#include <algorithm>

namespace gfx {

namespace {

// Distance of a cubic's control points from the corner's ends that makes a quarter circle.
constexpr float kQuarterCircle = 0.5522847f;

}  // namespace

void Path::EndContour() {
  // A contour enters ends_ only here, so one that is still open is missing from ContourEnds until
  // Close or the next MoveTo. A rectangle added to an empty path ends at index 3. Calling this
  // again with nothing open adds nothing.
  if (open_) ends_.push_back(static_cast<uint32_t>(points_.size() - 1));
  open_ = false;
}

void Path::MoveTo(Point p) {
  EndContour();
  points_.push_back(p);
  tags_.push_back(Tag::kOn);
  open_ = true;
}

void Path::LineTo(Point p) {
  if (!open_) return MoveTo(p);
  points_.push_back(p);
  tags_.push_back(Tag::kOn);
}

void Path::QuadTo(Point c, Point p) {
  // With no contour open, the control point doubles as the starting point; CubicTo does the same
  // with its first one.
  if (!open_) MoveTo(c);
  points_.insert(points_.end(), {c, p});
  tags_.insert(tags_.end(), {Tag::kQuadratic, Tag::kOn});
}

void Path::CubicTo(Point c1, Point c2, Point p) {
  if (!open_) MoveTo(c1);
  points_.insert(points_.end(), {c1, c2, p});
  tags_.insert(tags_.end(), {Tag::kCubic, Tag::kCubic, Tag::kOn});
}

// Contours are always closed when filled; Close only ends the current one.
void Path::Close() { EndContour(); }

Rect Path::Bounds() const {
  if (points_.empty()) return {};
  Rect box{points_[0].x, points_[0].y, points_[0].x, points_[0].y};
  for (Point p : points_) {
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
  }
  return box;
}

void Path::AddRect(const Rect& r) {
  const Point corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  AddPolygon(corners);
}

void Path::AddPolygon(std::span<const Point> points) {
  if (points.empty()) return;
  MoveTo(points.front());
  for (Point p : points.subspan(1)) LineTo(p);
  Close();
}

void Path::AddRoundRect(const Rect& r, float rx, float ry, bool reversed) {
  // A negative radius becomes 0 and so gives square corners; AddStrokedRoundRect relies on this
  // when half the stroke is wider than the corner radius.
  rx = std::clamp(rx, 0.0f, r.Width() / 2);
  ry = std::clamp(ry, 0.0f, r.Height() / 2);
  if (rx == 0 || ry == 0) {
    if (!reversed) return AddRect(r);
    const Point corners[] = {{r.left, r.top}, {r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top}};
    return AddPolygon(corners);
  }
  const float kx = rx * kQuarterCircle;
  const float ky = ry * kQuarterCircle;
  // Clockwise on screen from the top edge; each corner is one cubic.
  const Point p[] = {
      {r.left + rx, r.top},     {r.right - rx, r.top},    {r.right - rx + kx, r.top},    {r.right, r.top + ry - ky},
      {r.right, r.top + ry},    {r.right, r.bottom - ry}, {r.right, r.bottom - ry + ky}, {r.right - rx + kx, r.bottom},
      {r.right - rx, r.bottom}, {r.left + rx, r.bottom},  {r.left + rx - kx, r.bottom},  {r.left, r.bottom - ry + ky},
      {r.left, r.bottom - ry},  {r.left, r.top + ry},     {r.left, r.top + ry - ky},     {r.left + rx - kx, r.top},
  };
  constexpr int kCount = 16;
  // Reversed, index 0 stays p[0] and index 1 becomes p[15], so the walk begins with the top left
  // corner's cubic: controls p[15] and p[14], end p[13], then the line to p[12]. That is why the
  // loop below swaps the order of line and cubic.
  auto at = [&](int i) { return reversed ? p[(kCount - i) % kCount] : p[i]; };
  // Forward: line, cubic (2 controls + end), line, ... Backward the same pattern mirrors.
  MoveTo(at(0));
  for (int i = 0; i < kCount; i += 4) {
    if (!reversed) {
      LineTo(at(i + 1));
      CubicTo(at(i + 2), at(i + 3), at((i + 4) % kCount));
    } else {
      CubicTo(at(i + 1), at(i + 2), at(i + 3));
      LineTo(at((i + 4) % kCount));
    }
  }
  Close();
}

}  // namespace gfx
