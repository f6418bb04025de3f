#include <new>

#include "gui/compositor.h"

namespace {

constexpr UINTN kBytesPerPixel = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);

[[clang::no_destroy]] constinit CScreenBuffer ScreenBuffer;

}  // namespace

CScreenBuffer& GetScreenBuffer() { return ScreenBuffer; }

void BindScreenBuffer(CScreenBuffer& buffer, EFI_GRAPHICS_OUTPUT_PROTOCOL* gop) {
  buffer.gop = gop;
  buffer.saved.reset();
  buffer.width = gop != nullptr ? static_cast<int32_t>(gop->Mode->Info->HorizontalResolution) : 0;
  buffer.height = gop != nullptr ? static_cast<int32_t>(gop->Mode->Info->VerticalResolution) : 0;
}

void CaptureScreen(CScreenBuffer& buffer) {
  buffer.saved.reset();
  if (buffer.gop == nullptr || buffer.width <= 0 || buffer.height <= 0) return;
  const auto w = static_cast<UINTN>(buffer.width);
  const auto h = static_cast<UINTN>(buffer.height);
  buffer.saved.reset(new (std::nothrow) EFI_GRAPHICS_OUTPUT_BLT_PIXEL[w * h]);
  if (buffer.saved == nullptr) return;
  static_cast<void>(
      buffer.gop->Blt(buffer.gop, buffer.saved.get(), EfiBltVideoToBltBuffer, 0, 0, 0, 0, w, h, w * kBytesPerPixel));
}

void RestoreScreen(CScreenBuffer& buffer) {
  if (buffer.gop == nullptr || buffer.saved == nullptr) return;
  const auto w = static_cast<UINTN>(buffer.width);
  const auto h = static_cast<UINTN>(buffer.height);
  static_cast<void>(
      buffer.gop->Blt(buffer.gop, buffer.saved.get(), EfiBltBufferToVideo, 0, 0, 0, 0, w, h, w * kBytesPerPixel));
}

// The frame is laid out as the screen: its pixels are the Blt format.
void BlitDirtyRects(CScreenBuffer& buffer, int32_t count, const gfx::Rect* rects, const gfx::Pixel* pixels) {
  static_assert(sizeof(gfx::Pixel) == kBytesPerPixel);
  if (buffer.gop == nullptr) return;
  auto* source = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<gfx::Pixel*>(pixels));
  for (int32_t i = 0; i < count; ++i) {
    const gfx::Rect& r = rects[i];
    if (r.IsEmpty()) continue;  // emptied by a merge
    const auto left = static_cast<UINTN>(r.left);
    const auto top = static_cast<UINTN>(r.top);
    static_cast<void>(buffer.gop->Blt(buffer.gop, source, EfiBltBufferToVideo, left, top, left, top,
                                      static_cast<UINTN>(r.right) - left, static_cast<UINTN>(r.bottom) - top,
                                      static_cast<UINTN>(buffer.width) * kBytesPerPixel));
  }
}
