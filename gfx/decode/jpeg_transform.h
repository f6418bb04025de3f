// The arithmetic steps of JPEG decoding that both decoders share: the
// 8-point inverse DCT and the YCbCr to RGB conversion, both in integers.
#pragma once

#include <array>
#include <cstdint>

namespace gfx {

// One 8-point pass of a fast inverse DCT (Lee's recursive split) in 14-bit
// fixed point. Each pass halves its outputs, so a row pass and a column
// pass together apply the 1/4 of the two-dimensional transform. 64-bit
// values keep corrupt coefficients from overflowing.
void InverseDct8x8(std::array<int64_t, 8>& values);

// Y in 0-255, Cb and Cr centred on 0; the result is 0x00RRGGBB, each
// channel clamped to 0-255.
uint32_t YCbCrToRgb(int64_t y, int64_t cb, int64_t cr);

}  // namespace gfx
