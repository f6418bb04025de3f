// Drawing straight on the graphics output at POST: the screen size, mode
// choice, whole-screen capture and restore, rectangles, and pictures at one
// of nine places, with the rectangle of the logo tracked for the BGRT.
#pragma once

#include "platform/uefi/graphics_output.h"

// Needs a graphics output; EFI_NOT_READY without one, EFI_INVALID_PARAMETER
// for a null output.
EFI_STATUS GetScreenResolution(UINT32* width, UINT32* height);

// The whole screen in a new pool Blt buffer, on the quiet-boot screen only;
// NULL otherwise. The caller frees it, or hands it to RestoreScreenFromBlt.
EFI_GRAPHICS_OUTPUT_BLT_PIXEL* CaptureScreenToBlt(UINT32* width, UINT32* height);
// Puts a captured screen back (in its mode) and frees the buffer; the text
// POST screen is drawn again when the logo screen is not in use.
void RestoreScreenFromBlt(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINT32 width, UINT32 height);
// On the quiet-boot screen only.
void FillScreenRect(UINT32 x, UINT32 y, UINT32 width, UINT32 height, EFI_GRAPHICS_OUTPUT_BLT_PIXEL pixel);

// A decoded picture: RowLength pixels a row, of which Width are shown.
struct BltImage {
  const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Pixels;
  UINT32 Width;
  UINT32 Height;
  UINT32 RowLength;
};

// Where a picture goes; x and y are margins from the named edges.
enum class ImagePosition : UINT8 {
  TopLeft = 0,
  TopCentre = 1,
  TopRight = 2,
  CentreRight = 3,
  BottomRight = 4,
  BottomCentre = 5,
  BottomLeft = 6,
  CentreLeft = 7,
  Centre = 8,  // a small picture sits at 38.2 % of the height
};

// A rectangle of the picture that the graphical POST may name in place of
// the whole picture.
struct LogoAreaOverrideRecord {
  UINT8 Active;
  UINT16 X;
  UINT16 Y;
  UINT16 Width;
  UINT16 Height;
};
extern constinit LogoAreaOverrideRecord LogoAreaOverride;

// While Count is not 0 every blit widens the rectangle; 1 starts it anew.
struct LogoTrackingState {
  UINT8 Count;
  UINT64 Left;
  UINT64 Top;
  UINT64 Right;
  UINT64 Bottom;
};
extern constinit LogoTrackingState LogoTracking;
// 1 scales the tracked logo into 40 % of the screen; the logo hooks set it.
extern constinit UINT8 ScaledLogoMode;

// Clipped to the picture and to the screen; nothing is drawn when nothing
// of it remains.
void BltImageAtPosition(const BltImage& image, ImagePosition position, INT64 x, INT64 y);
// Decodes a BMP or JPEG file and draws it. EFI_UNSUPPORTED without a
// graphics output, for another format and for an empty picture;
// EFI_INVALID_PARAMETER for a null output.
EFI_STATUS DrawImageAtPosition(const void* data, UINTN size, ImagePosition position, INT64 x, INT64 y,
                               bool allowModeSwitch, UINT32* imageWidth, UINT32* imageHeight);

struct PixelRect {
  UINT64 X;
  UINT64 Y;
  UINT64 Width;
  UINT64 Height;
};
// Widens the tracked rectangle by `area` as a blit does.
void AddToLogoArea(const PixelRect& area);
// The tracked rectangle.
PixelRect TrackedLogoArea();

// The tracked logo read from the screen as a 24-bit BMP file image in
// boot-services data of at least 4 MiB; NULL without a graphics output,
// for an empty area or when pool is exhausted. The caller frees it.
UINT8* CaptureLogoAreaAsBmp();
