// An affine transform of the canvas: x' = sx*x + kx*y + tx, y' = ky*x + sy*y + ty.
// Matrices are built and inverted in floating point once per drawing call; the
// pixel loops step through them in 16.16 fixed point.
#pragma once

#include <optional>

#include "gfx/geometry.h"

namespace gfx {

struct Matrix {
  float sx = 1, kx = 0, tx = 0;
  float ky = 0, sy = 1, ty = 0;

  static Matrix Translate(float dx, float dy) { return {1, 0, dx, 0, 1, dy}; }
  static Matrix Scale(float x, float y) { return {x, 0, 0, 0, y, 0}; }
  // Rotation clockwise on screen (y grows downwards) by `degrees` about (px, py).
  static Matrix Rotate(float degrees, float px = 0, float py = 0);

  // This matrix applied after `first`: (this * first)(p) = this(first(p)).
  Matrix Concat(const Matrix& first) const;
  std::optional<Matrix> Invert() const;

  bool IsTranslate() const { return sx == 1 && kx == 0 && ky == 0 && sy == 1; }
  // Only scale and translation: rectangles stay axis-aligned.
  bool IsRectilinear() const { return kx == 0 && ky == 0; }
  bool operator==(const Matrix&) const = default;

  Point Map(Point p) const { return {sx * p.x + kx * p.y + tx, ky * p.x + sy * p.y + ty}; }
  // The bounding box of the mapped corners.
  Rect MapRect(const Rect& r) const;
};

// Sine and cosine of an angle in degrees; exact at multiples of 90.
void SinCosDegrees(double degrees, double& sine, double& cosine);

}  // namespace gfx
