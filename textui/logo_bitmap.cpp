// The drawn logo read back from the screen as the 24-bit bitmap that the
// BGRT hands to the operating system.
#include <algorithm>

#include "engine/engine.h"
#include "engine/upcalls.h"
#include "textui/graphics.h"

namespace {

// The operating system reads the picture from memory that outlives boot
// services only if it is not reused early; firmware keeps 4 MiB for it.
constexpr UINTN kLogoBitmapMinimum = 0x400000;
constexpr UINTN kBytesPerPixel = 3;
// The part of the headers that starts at InfoSize: 54 bytes in all less the 14 before it.
constexpr UINT32 kInfoHeaderSize = 40;

// Copied byte for byte to the start of the bitmap, so its layout is the file format. Without
// packing, padding would follow Magic and move FileSize from offset 2 to 4. The assertions below
// catch such a shift at build time.
struct [[gnu::packed]] BitmapHeaders {
  UINT8 Magic[2];
  UINT32 FileSize;
  UINT16 Reserved[2];
  UINT32 PixelOffset;
  UINT32 InfoSize;
  INT32 Width;
  INT32 Height;  // positive: rows bottom-up
  UINT16 Planes;
  UINT16 BitsPerPixel;
  UINT32 Compression;
  UINT32 ImageSize;
  UINT32 Unused[4];
};
static_assert(sizeof(BitmapHeaders) == 54);
static_assert(__builtin_offsetof(BitmapHeaders, InfoSize) == 14);
static_assert(__builtin_offsetof(BitmapHeaders, ImageSize) == 34);

// BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, while
// a width of 4 needs exactly 12.
UINTN RowBytes(UINTN width) { return (width * kBytesPerPixel + 3) & ~UINTN{3}; }

// Reads a screen copy that runs from the top down with no gaps between its rows. The padding at
// the end of an output row is not written, so the buffer has to be zeroed beforehand.
void WritePixels(UINT8* pixels, const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* screen, UINTN width, UINTN height) {
  for (UINTN row = 0; row < height; ++row) {
    // The file stores the bottom row first, as the positive Height declares: with a height of 3,
    // screen row 0 goes to file row 2.
    UINT8* out = pixels + (height - 1 - row) * RowBytes(width);
    for (UINTN column = 0; column < width; ++column) {
      const EFI_GRAPHICS_OUTPUT_BLT_PIXEL& pixel = screen[row * width + column];
      *out++ = pixel.Blue;
      *out++ = pixel.Green;
      *out++ = pixel.Red;
    }
  }
}

}  // namespace

// Returns a pool buffer that passes to the caller, or null when no logo area is tracked, the
// screen cannot be read or memory runs out.
UINT8* CaptureLogoAreaAsBmp() {
  const PixelRect area = TrackedLogoArea();
  if (GraphicsOutput == nullptr || area.Width == 0 || area.Height == 0 || area.Width > 0xFFFF || area.Height > 0xFFFF) {
    return nullptr;
  }
  auto* screen = static_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(
      EngineAllocatePool(area.Width * area.Height * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
  if (screen == nullptr) return nullptr;
  // The last argument, a delta of 0, means that the buffer is exactly as wide as the area, which
  // is how WritePixels indexes it.
  if (EFI_ERROR(GraphicsOutput->Blt(GraphicsOutput, screen, EfiBltVideoToBltBuffer, area.X, area.Y, 0, 0, area.Width,
                                    area.Height, 0))) {
    IgnoreStatus(FreePoolAndClear(&screen));
    return nullptr;
  }
  const UINTN imageSize = RowBytes(area.Width) * area.Height;
  const UINTN fileSize = imageSize + sizeof(BitmapHeaders);
  // A small picture still gets a buffer of the minimum size, while FileSize in the headers gives
  // only the bytes the picture uses.
  auto* bitmap = static_cast<UINT8*>(EngineAllocateZeroPool(std::max(fileSize, kLogoBitmapMinimum)));
  if (bitmap != nullptr) {
    const BitmapHeaders headers{.Magic = {'B', 'M'},
                                .FileSize = static_cast<UINT32>(fileSize),
                                .Reserved = {0, 0},
                                .PixelOffset = sizeof(BitmapHeaders),
                                .InfoSize = kInfoHeaderSize,
                                .Width = static_cast<INT32>(area.Width),
                                .Height = static_cast<INT32>(area.Height),
                                .Planes = 1,
                                .BitsPerPixel = 24,
                                .Compression = 0,
                                .ImageSize = static_cast<UINT32>(imageSize),
                                .Unused = {0, 0, 0, 0}};
    __builtin_memcpy(bitmap, &headers, sizeof headers);
    WritePixels(bitmap + sizeof headers, screen, area.Width, area.Height);
  }
  // The screen copy goes whether or not the bitmap could be allocated; in the latter case the
  // result is null.
  IgnoreStatus(FreePoolAndClear(&screen));
  return bitmap;
}
