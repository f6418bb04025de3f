// Decoding a BMP or JPEG picture and drawing it, scaled to the logo box
// while a logo is tracked.
#include <algorithm>

#include "engine/engine.h"
#include "engine/upcalls.h"
#include "textui/boot_upcalls.h"
#include "textui/graphics.h"
#include "textui/image_blt.h"
#include "textui/logo_screen.h"

namespace {

// A scaled logo is fitted into this share of the screen, in tenths.
constexpr UINT64 kLogoBoxTenths = 4;
// Where the middle of a scaled, top-centred logo sits, in thousandths of the screen height: row
// 412 of 1080.
constexpr UINT64 kLogoHeightPerMille = 382;
constexpr UINT8 kJpegStart[] = {0xFF, 0xD8};

// Once Decode has succeeded, pixels is a buffer that DrawImageAtPosition has to free on every way
// out.
struct Decoded {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* pixels = nullptr;
  UINTN width = 0;
  UINTN height = 0;
};

// Chooses the decoder by the first two bytes of the data, so callers need not say which format
// they pass. Data too short to hold those bytes is refused before they are read.
EFI_STATUS Decode(const void* data, UINTN size, Decoded& out) {
  const auto* bytes = static_cast<const UINT8*>(data);
  if (data == nullptr || size < 2) return EFI_UNSUPPORTED;
  UINTN bltSize = 0;
  if (bytes[0] == 'B' && bytes[1] == 'M') {
    // The converters take the height before the width.
    return ConvertBmpToBlt(data, size, &out.pixels, &bltSize, &out.height, &out.width);
  }
  if (bytes[0] == kJpegStart[0] && bytes[1] == kJpegStart[1]) {
    UINTN rowWidth = 0;
    return ConvertJpegToBlt(data, size, &out.pixels, &bltSize, &out.height, &out.width, &rowWidth);
  }
  return EFI_UNSUPPORTED;
}

// The size of the logo box that keeps the picture's proportions; never 0.
void FitLogoBox(UINT64 imageWidth, UINT64 imageHeight, UINT64 sw, UINT64 sh, UINT64& width, UINT64& height) {
  const UINT64 boxWidth = sw * kLogoBoxTenths / 10;
  const UINT64 boxHeight = sh * kLogoBoxTenths / 10;
  // Compares the two scale factors without fractions by multiplying crosswise; the smaller one
  // decides. On a 1920 by 1080 screen the box is 768 by 432. For an 800 by 600 picture 345600 is
  // less than 460800, so the height limits it and the result is 576 by 432.
  if (boxHeight * imageWidth < boxWidth * imageHeight) {
    width = imageWidth * boxHeight / imageHeight;
    height = boxHeight;
  } else {
    height = imageHeight * boxWidth / imageWidth;
    width = boxWidth;
  }
  // A very long and thin picture can round down to 0 on its short side, which would leave nothing
  // to allocate or scale.
  width = std::max<UINT64>(width, 1);
  height = std::max<UINT64>(height, 1);
}

}  // namespace

// Decodes the picture, may switch the graphics mode, scales while a logo is tracked, and draws.
// The sizes handed back are those of the picture before scaling, and stay 0 when decoding fails.
// Success does not prove that something was drawn: a picture larger than the screen is skipped
// unless it takes the scaling path.
EFI_STATUS DrawImageAtPosition(const void* data, UINTN size, ImagePosition position, INT64 x, INT64 y,
                               bool allowModeSwitch, UINT32* imageWidth, UINT32* imageHeight) {
  if (imageWidth == nullptr || imageHeight == nullptr) return EFI_INVALID_PARAMETER;
  *imageWidth = 0;
  *imageHeight = 0;
  LocateGraphicsOutput();
  if (GraphicsOutput == nullptr) return EFI_UNSUPPORTED;
  UINT32 sw = 0;
  UINT32 sh = 0;
  EFI_STATUS status = GetScreenResolution(&sw, &sh);
  if (EFI_ERROR(status)) return status;
  Decoded picture;
  status = Decode(data, size, picture);
  if (EFI_ERROR(status)) return status;
  // A side of 0 has to be turned away here, because FitLogoBox divides by both sides.
  if (picture.width == 0 || picture.height == 0 || picture.width > 0xFFFF || picture.height > 0xFFFF) {
    IgnoreStatus(FreePoolAndClear(&picture.pixels));
    return EFI_UNSUPPORTED;
  }
  *imageWidth = static_cast<UINT32>(picture.width);
  *imageHeight = static_cast<UINT32>(picture.height);
  const bool larger = picture.width > sw || picture.height > sh;
  // A switch is made only for a picture that does not fit, and not while ScaledLogoMode is set.
  // The resolution is read again because the fit test and the scaling below depend on it.
  if (allowModeSwitch && larger && ScaledLogoMode == 0) {
    SelectClosestGopMode(*imageWidth, *imageHeight);
    IgnoreStatus(GetScreenResolution(&sw, &sh));
  }
  LastLogoScreenSize = {sw, sh};
  BltImage image{picture.pixels, *imageWidth, *imageHeight, *imageWidth};
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* scaled = nullptr;
  bool draw = picture.width <= sw && picture.height <= sh;
  if (LogoTracking.Count != 0 && ScaledLogoMode != 0) {
    UINT64 width = 0;
    UINT64 height = 0;
    FitLogoBox(picture.width, picture.height, sw, sh, width, height);
    scaled = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(
        EngineAllocateZeroPool(width * height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
    // Until this point image refers to the decoded picture, so a failed allocation leaves it
    // unscaled.
    if (scaled != nullptr) {
      ScaleImageBilinear(picture.pixels, picture.width, picture.height, scaled, width, height);
      image = {scaled, static_cast<UINT32>(width), static_cast<UINT32>(height), static_cast<UINT32>(width)};
    }
    // The caller's y is replaced for this position. On 1080 rows a logo 432 high starts at 412 -
    // 216 = 196.
    if (position == ImagePosition::TopCentre)
      y = static_cast<INT64>(sh * kLogoHeightPerMille / 1000) - image.Height / 2;
    draw = true;
  }
  if (draw) BltImageAtPosition(image, position, x, y);
  // The image only borrows its pixels from one of these two buffers, so both must last until the
  // drawing is done.
  IgnoreStatus(FreePoolAndClear(&scaled));
  IgnoreStatus(FreePoolAndClear(&picture.pixels));
  return EFI_SUCCESS;
}
