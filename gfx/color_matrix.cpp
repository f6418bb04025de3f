#include "gfx/color_matrix.h"

#include <algorithm>

namespace gfx {

namespace {

constexpr float kFixedOne = 65536.0f;
constexpr int32_t kFixedShift = 16;
constexpr int32_t kFixedHalf = 1 << 15;

// 255 * 65536 / a, so that straight = premultiplied * table[a] >> 16 without a division.
struct Reciprocals {
  std::array<uint32_t, 256> of{};
};

Reciprocals reciprocals;
bool reciprocals_built = false;

const Reciprocals& GetReciprocals() {
  if (!reciprocals_built) {
    for (uint32_t a = 1; a < 256; ++a) reciprocals.of[a] = (255u * 65536u + a / 2) / a;
    reciprocals_built = true;
  }
  return reciprocals;
}

// Factors and offsets beyond this make no sense for 8-bit channels; the cap keeps 16.16 in range.
constexpr float kMaxEntry = 4096.0f;

uint32_t ClampChannel(int64_t fixed) {
  return static_cast<uint32_t>(std::clamp<int64_t>((fixed + kFixedHalf) >> kFixedShift, 0, 255));
}

}  // namespace

ColorMatrix::ColorMatrix(const std::array<float, kRows * kColumns>& m) {
  identity_ = true;
  for (int i = 0; i < kRows * kColumns; ++i) {
    const int row = i / kColumns;
    const int column = i % kColumns;
    // Offsets are in channel units already; factors become 16.16.
    const float entry = std::clamp(m[i], -kMaxEntry, kMaxEntry);
    fixed_[i] = static_cast<int32_t>(entry * kFixedOne + (entry < 0 ? -0.5f : 0.5f));
    const float expected = column == row ? 1.0f : 0.0f;
    if (m[i] != expected) identity_ = false;
  }
}

Pixel ColorMatrix::Apply(Pixel pixel) const {
  if (identity_) return pixel;
  const uint32_t a = AlphaOf(pixel);
  const uint32_t reciprocal = GetReciprocals().of[a];
  const int32_t in[4] = {static_cast<int32_t>(a == 0 ? 0 : (RedOf(pixel) * reciprocal + kFixedHalf) >> kFixedShift),
                         static_cast<int32_t>(a == 0 ? 0 : (GreenOf(pixel) * reciprocal + kFixedHalf) >> kFixedShift),
                         static_cast<int32_t>(a == 0 ? 0 : (BlueOf(pixel) * reciprocal + kFixedHalf) >> kFixedShift),
                         static_cast<int32_t>(a)};
  uint32_t out[4];
  for (int row = 0; row < kRows; ++row) {
    const int32_t* f = &fixed_[row * kColumns];
    // The offset is in channel units, already 16.16 like the products.
    out[row] = ClampChannel(int64_t{f[0]} * in[0] + int64_t{f[1]} * in[1] + int64_t{f[2]} * in[2] +
                            int64_t{f[3]} * in[3] + f[4]);
  }
  return Premultiply(PackArgb(out[3], out[0], out[1], out[2]));
}

void ColorMatrix::ApplyRow(std::span<Pixel> row) const {
  if (identity_) return;
  for (Pixel& pixel : row) pixel = Apply(pixel);
}

}  // namespace gfx
