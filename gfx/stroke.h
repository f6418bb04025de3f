// Outlines of stroked shapes, built as paths that the rasteriser fills.
// Caps are butt; the pieces of a polyline overlap at the joins and, all
// running the same way, fill as one shape.
#pragma once

#include <span>

#include "gfx/path.h"

namespace gfx {

// A band of `width` centred on the segment p0-p1. A zero-length segment adds nothing.
void AddStrokedSegment(Path& path, Point p0, Point p1, float width);
void AddStrokedPolyline(Path& path, std::span<const Point> points, float width);
// The band of `width` centred on the rectangle's edge (rx, ry 0 for square corners).
void AddStrokedRoundRect(Path& path, const Rect& r, float rx, float ry, float width);

}  // namespace gfx
