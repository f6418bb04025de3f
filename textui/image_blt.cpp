#include "textui/image_blt.h"

#include <algorithm>

#include "gfx/decode/bmp.h"
#include "gfx/decode/jpeg_decode.h"
#include "platform/owned.h"

namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

// Where the picture goes: the caller's buffer, or a new zeroed pool block
// that `owned` keeps until the conversion succeeds.
struct BltDestination {
  BltPixel* pixels = nullptr;
  PoolPtr<BltPixel> owned;
};

EFI_STATUS PrepareBuffer(BltPixel** bltBuffer, UINTN* bltSize, UINT64 pixelCount, BltDestination& destination) {
  const UINTN needed = pixelCount * sizeof(BltPixel);
  if (*bltBuffer == nullptr) {
    destination.owned = AllocateZeroed<BltPixel>(pixelCount);
    if (!destination.owned) return EFI_OUT_OF_RESOURCES;
    destination.pixels = destination.owned.Get();
    *bltSize = needed;
    return EFI_SUCCESS;
  }
  if (*bltSize < needed) {
    *bltSize = needed;
    return EFI_BUFFER_TOO_SMALL;
  }
  destination.pixels = *bltBuffer;
  return EFI_SUCCESS;
}

gfx::PixelTarget TargetOf(BltPixel* pixels, UINT32 stride, UINT32 rows) {
  return {reinterpret_cast<UINT8*>(pixels), stride, stride, rows};
}

// Moves each row of a padded picture up against the one before it.
void CompactRows(BltPixel* pixels, UINT32 stride, UINT32 width, UINT32 height) {
  for (UINT32 row = 1; row < height; ++row) {
    std::copy_n(pixels + UINT64{row} * stride, width, pixels + UINT64{row} * width);
  }
}

bool ArgumentsGiven(const void* image, const void* bltBuffer, const void* bltSize, const void* height,
                    const void* width) {
  return image != nullptr && bltBuffer != nullptr && bltSize != nullptr && height != nullptr && width != nullptr;
}

}  // namespace

EFI_STATUS ConvertBmpToBlt(const void* image, UINTN imageSize, BltPixel** bltBuffer, UINTN* bltSize, UINTN* height,
                           UINTN* width) {
  if (!ArgumentsGiven(image, bltBuffer, bltSize, height, width)) return EFI_INVALID_PARAMETER;
  const gfx::Bytes file(static_cast<const UINT8*>(image), imageSize);
  auto layout = gfx::ReadBmpLayout(file);
  if (!layout) return EFI_UNSUPPORTED;
  BltDestination destination;
  EFI_STATUS status = PrepareBuffer(bltBuffer, bltSize, UINT64{layout->width} * layout->height, destination);
  if (EFI_ERROR(status)) return status;
  gfx::DecodeBmpPixels(file, *layout, TargetOf(destination.pixels, layout->width, layout->height));
  *height = layout->height;
  *width = layout->width;
  if (destination.owned) *bltBuffer = destination.owned.Release();
  return EFI_SUCCESS;
}

EFI_STATUS ConvertJpegToBlt(const void* image, UINTN imageSize, BltPixel** bltBuffer, UINTN* bltSize, UINTN* height,
                            UINTN* width, UINTN* rowWidth) {
  if (!ArgumentsGiven(image, bltBuffer, bltSize, height, width) || rowWidth == nullptr) return EFI_INVALID_PARAMETER;
  auto stream = gfx::ReadJpegMarkers(gfx::Bytes(static_cast<const UINT8*>(image), imageSize));
  if (!stream) return EFI_UNSUPPORTED;
  const UINT32 imageWidth = stream->frame.width;
  const UINT32 imageHeight = stream->frame.height;
  const UINT32 stride = gfx::JpegPaddedSize(imageWidth);
  const UINT32 paddedHeight = gfx::JpegPaddedSize(imageHeight);
  if (!gfx::PictureSizeAllowed(stride, paddedHeight)) return EFI_UNSUPPORTED;

  BltDestination destination;
  EFI_STATUS status = PrepareBuffer(bltBuffer, bltSize, UINT64{stride} * paddedHeight, destination);
  if (EFI_ERROR(status)) return status;
  std::fill_n(destination.pixels, UINT64{stride} * paddedHeight, BltPixel{});
  // A failed decode frees a block of ours with `destination`; the caller's
  // buffer stays the caller's.
  if (!gfx::DecodeJpegImage(*stream, TargetOf(destination.pixels, stride, paddedHeight))) return EFI_UNSUPPORTED;
  if (stride != imageWidth) {
    CompactRows(destination.pixels, stride, imageWidth, imageHeight);
    *bltSize = UINT64{imageWidth} * imageHeight * sizeof(BltPixel);
  }
  *height = imageHeight;
  *width = imageWidth;
  *rowWidth = imageWidth;
  if (destination.owned) *bltBuffer = destination.owned.Release();
  return EFI_SUCCESS;
}
