// A colour filter from a 4 x 5 matrix: each output channel R, G, B, A is
// m[row][0] R + m[row][1] G + m[row][2] B + m[row][3] A + m[row][4], on
// straight (not premultiplied) channels of 0 ... 255 with offsets in the same
// units. The matrix is turned into 16.16 integers once; the identity matrix
// leaves pixels untouched.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "gfx/pixel.h"

namespace gfx {

class ColorMatrix {
 public:
  static constexpr int kRows = 4;
  static constexpr int kColumns = 5;

  explicit ColorMatrix(const std::array<float, kRows * kColumns>& m);

  bool IsIdentity() const { return identity_; }
  Pixel Apply(Pixel pixel) const;
  void ApplyRow(std::span<Pixel> row) const;

 private:
  std::array<int32_t, kRows * kColumns> fixed_{};
  bool identity_ = false;
};

}  // namespace gfx
