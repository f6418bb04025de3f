#include "gfx/decode/jpeg_transform.h"

#include <algorithm>

namespace gfx {
namespace {

constexpr int kFractionBits = 14;
constexpr int kGuardBits = 8;
// 1 / (2 cos(k pi / 16)) for the odd outputs of the 8-point stage.
constexpr int64_t kOdd8[4] = {8352, 9852, 14745, 41990};  // k = 1, 3, 5, 7
// 1 / (2 cos(k pi / 8)) for the 4-point stage, k = 1, 3.
constexpr int64_t kOdd4[2] = {8867, 21407};
// cos(pi / 4): the 2-point stage, and the weight of the DC input.
constexpr int64_t kHalfSqrt2 = 11585;

constexpr int64_t Scale(int64_t value, int64_t constant) { return (value * constant) >> kFractionBits; }

// Unweighted 4-point inverse DCT: out[n] = sum of in[k] cos((2n+1) k pi / 8).
std::array<int64_t, 4> InverseDct4(int64_t a0, int64_t a1, int64_t a2, int64_t a3) {
  const int64_t evenSum = a0 + Scale(a2, kHalfSqrt2);
  const int64_t evenDifference = a0 - Scale(a2, kHalfSqrt2);
  const int64_t oddSum = Scale(a1 + Scale(a3 + a1, kHalfSqrt2), kOdd4[0]);
  const int64_t oddDifference = Scale(a1 - Scale(a3 + a1, kHalfSqrt2), kOdd4[1]);
  return {evenSum + oddSum, evenDifference + oddDifference, evenDifference - oddDifference, evenSum - oddSum};
}

}  // namespace

void InverseDct8x8(std::array<int64_t, 8>& v) {
  // The pass runs on inputs with extra fraction bits and rounds once at
  // the end, so that the truncation of each product does not add up.
  std::array<int64_t, 8> in;
  for (int i = 0; i < 8; ++i) in[i] = v[i] * (int64_t{1} << kGuardBits);
  // Even inputs give the 4-point transform of the even outputs; the odd
  // inputs, summed in neighbouring pairs, give that of the odd ones.
  const auto even = InverseDct4(Scale(in[0], kHalfSqrt2), in[2], in[4], in[6]);
  const auto odd = InverseDct4(in[1], in[1] + in[3], in[3] + in[5], in[5] + in[7]);
  constexpr int kShift = kGuardBits + 1;  // the guard bits, and the halving
  constexpr int64_t kRounding = int64_t{1} << (kShift - 1);
  for (int n = 0; n < 4; ++n) {
    const int64_t oddPart = Scale(odd[n], kOdd8[n]);
    v[n] = (even[n] + oddPart + kRounding) >> kShift;
    v[7 - n] = (even[n] - oddPart + kRounding) >> kShift;
  }
}

uint32_t YCbCrToRgb(int64_t y, int64_t cb, int64_t cr) {
  const int64_t base = y * 16384;
  const int64_t red = (base + 23400 * cr) >> kFractionBits;
  const int64_t green = (base - 5638 * cb - 11700 * cr) >> kFractionBits;
  const int64_t blue = (base + ((5638 * cb) >> 3) + 28190 * cb) >> kFractionBits;
  auto clamp = [](int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, 255)); };
  return clamp(red) << 16 | clamp(green) << 8 | clamp(blue);
}

}  // namespace gfx
