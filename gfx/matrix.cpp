/*
 * Builds, combines and inverts affine transforms and carries rectangles through them. Angles are
 * first folded to within 45 degrees of a quarter turn, so two short series are enough for sine and
 * cosine. Elements are stored as floats, but the series and the inversion run in double and are
 * narrowed at the end.
 */
#include "gfx/matrix.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Taylor series on |x| <= pi/4, enough terms for double precision of a float result.
double SinSmall(double x) {
  const double x2 = x * x;
  return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

double CosSmall(double x) {
  const double x2 = x * x;
  return 1 - x2 / 2 * (1 - x2 / 12 * (1 - x2 / 30 * (1 - x2 / 56 * (1 - x2 / 90))));
}

}  // namespace

IRect Rect::RoundOut() const {
  // Floor and ceil widen the box outward below zero as well: -0.5 ... 1.2 becomes -1 ... 2, where
  // a plain cast would cut -0.5 to 0.
  return {static_cast<int32_t>(std::floor(left)), static_cast<int32_t>(std::floor(top)),
          static_cast<int32_t>(std::ceil(right)), static_cast<int32_t>(std::ceil(bottom))};
}

void SinCosDegrees(double degrees, double& sine, double& cosine) {
  // Reduce to an octant about a multiple of 90 degrees, so those come out exact.
  double turns = degrees / 90.0;
  const double quarter = std::floor(turns + 0.5);
  const double rest = (turns - quarter) * (kPi / 2);
  const double s = SinSmall(rest);
  const double c = CosSmall(rest);
  // The mask folds negative turns too: -90 degrees gives quarter -1, hence case 3, sine -1 and
  // cosine 0. For 100 degrees quarter is 1 and the rest 10 degrees, so sine is cos 10 and cosine
  // is -sin 10.
  switch (static_cast<int64_t>(quarter) & 3) {
    case 0:
      sine = s, cosine = c;
      break;
    case 1:
      sine = c, cosine = -s;
      break;
    case 2:
      sine = -s, cosine = -c;
      break;
    default:
      sine = -c, cosine = s;
      break;
  }
}

Matrix Matrix::Rotate(float degrees, float px, float py) {
  double s = 0;
  double c = 1;
  SinCosDegrees(degrees, s, c);
  const auto fs = static_cast<float>(s);
  const auto fc = static_cast<float>(c);
  // Rotate about the pivot: translate(p) * rotate * translate(-p).
  return {fc, -fs, px - fc * px + fs * py, fs, fc, py - fs * px - fc * py};
}

Matrix Matrix::Concat(const Matrix& b) const {
  return {sx * b.sx + kx * b.ky, sx * b.kx + kx * b.sy, sx * b.tx + kx * b.ty + tx,
          ky * b.sx + sy * b.ky, ky * b.kx + sy * b.sy, ky * b.tx + sy * b.ty + ty};
}

std::optional<Matrix> Matrix::Invert() const {
  const double det = static_cast<double>(sx) * sy - static_cast<double>(kx) * ky;
  // A zero determinant flattens the plane onto a line or a point, which cannot be undone; infinite
  // or NaN elements end here too.
  if (det == 0 || !std::isfinite(det)) return std::nullopt;
  const double inv = 1.0 / det;
  const double isx = sy * inv;
  const double ikx = -kx * inv;
  const double iky = -ky * inv;
  const double isy = sx * inv;
  // The inverse has to take the translation off first, which comes to minus the inverted linear
  // part applied to (tx, ty).
  return Matrix{static_cast<float>(isx), static_cast<float>(ikx), static_cast<float>(-(isx * tx + ikx * ty)),
                static_cast<float>(iky), static_cast<float>(isy), static_cast<float>(-(iky * tx + isy * ty))};
}

Rect Matrix::MapRect(const Rect& r) const {
  const Point corners[] = {Map({r.left, r.top}), Map({r.right, r.top}), Map({r.left, r.bottom}),
                           Map({r.right, r.bottom})};
  // Starts from a mapped corner, not from zeros, which would pull the origin into the box.
  Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point& p : corners) {
    out.left = std::min(out.left, p.x);
    out.top = std::min(out.top, p.y);
    out.right = std::max(out.right, p.x);
    out.bottom = std::max(out.bottom, p.y);
  }
  return out;
}

}  // namespace gfx
