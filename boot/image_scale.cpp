// Bilinear scaling of a logo in 8.8 fixed point: integers only, as floats
// cost far more per pixel here than the blit itself.
#include "platform/uefi/graphics_output.h"
#include "textui/boot_upcalls.h"

namespace {

constexpr UINT32 kFractionBits = 8;
constexpr UINT32 kFractionMask = (1u << kFractionBits) - 1;
constexpr UINT32 kOne = 1u << kFractionBits;

struct Neighbours {
  const UINT8* P;
  const UINT8* R;
  const UINT8* D;
  const UINT8* RD;
};

// The four source pixels around (ix, iy); at the last column or row the
// pixel itself stands in for the missing neighbour.
Neighbours Around(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, UINTN width, UINTN height, UINTN ix, UINTN iy) {
  const UINTN right = ix + 1 < width ? ix + 1 : ix;
  const UINTN down = iy + 1 < height ? iy + 1 : iy;
  auto at = [&](UINTN x, UINTN y) { return reinterpret_cast<const UINT8*>(&source[y * width + x]); };
  return {at(ix, iy), at(right, iy), at(ix, down), at(right, down)};
}

UINT8 Blend(const Neighbours& n, UINTN channel, INT64 fx, INT64 fy) {
  const INT64 top = INT64{n.P[channel]} * kOne + fx * (INT64{n.R[channel]} - n.P[channel]);
  const INT64 bottom = INT64{n.D[channel]} * kOne + fx * (INT64{n.RD[channel]} - n.D[channel]);
  return static_cast<UINT8>((top * kOne + fy * (bottom - top)) >> (2 * kFractionBits));
}

}  // namespace

void ScaleImageBilinear(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* source, UINTN sourceWidth, UINTN sourceHeight,
                        EFI_GRAPHICS_OUTPUT_BLT_PIXEL* destination, UINTN destinationWidth, UINTN destinationHeight) {
  // A very thin logo can scale to nothing: there is then nothing to draw.
  if (source == nullptr || destination == nullptr || sourceWidth == 0 || sourceHeight == 0 || destinationWidth == 0 ||
      destinationHeight == 0) {
    return;
  }
  const UINT64 stepX = sourceWidth * kOne / destinationWidth;
  const UINT64 stepY = sourceHeight * kOne / destinationHeight;
  for (UINTN y = 0; y < destinationHeight; ++y) {
    const UINT64 sy = y * stepY;
    for (UINTN x = 0; x < destinationWidth; ++x) {
      const UINT64 sx = x * stepX;
      const Neighbours n = Around(source, sourceWidth, sourceHeight, sx >> kFractionBits, sy >> kFractionBits);
      auto* out = reinterpret_cast<UINT8*>(&destination[y * destinationWidth + x]);
      for (UINTN channel = 0; channel < 3; ++channel) {
        out[channel] =
            Blend(n, channel, static_cast<INT64>(sx & kFractionMask), static_cast<INT64>(sy & kFractionMask));
      }
    }
  }
}
