// The input panel's drawing: rectangles of Blt pixels written into and read
// from the panel window's picture. The driver names screen coordinates and
// sizes of its own; only the part that lies inside the picture is touched.
#include <algorithm>
#include <cstring>

#include "gui/layer.h"
#include "gui/upcalls.h"
#include "gui/widgets/controls/driver_screen_view.h"
#include "gui/widgets/controls/pointer_overlay.h"

namespace {

constexpr UINTN kPixelBytes = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);

// The part of a width x height rectangle at (left, top) of picture
// coordinates that lies inside a picture of picture_width x picture_height.
struct ClippedRect {
  int64_t left = 0;
  int64_t top = 0;
  int64_t first_column = 0;  // inside the picture
  int64_t end_column = 0;
  int64_t first_row = 0;
  int64_t end_row = 0;

  bool Empty() const { return first_column >= end_column || first_row >= end_row; }
  size_t RowBytes() const { return static_cast<size_t>(end_column - first_column) * kPixelBytes; }
  // Offset of the picture pixel (column, row) in the caller's buffer.
  size_t BufferIndex(int64_t row, int64_t width) const {
    return static_cast<size_t>((row - top) * width + (first_column - left));
  }
};

ClippedRect Clip(int64_t left, int64_t top, int64_t width, int64_t height, int64_t picture_width,
                 int64_t picture_height) {
  ClippedRect r;
  r.left = left;
  r.top = top;
  r.first_column = std::max<int64_t>(left, 0);
  r.end_column = std::min(left + width, picture_width);
  r.first_row = std::max<int64_t>(top, 0);
  r.end_row = std::min(top + height, picture_height);
  return r;
}

struct AreaOrigin {
  INT32 x = 0;
  INT32 y = 0;
  INT32 width = 0;
  INT32 height = 0;
};

AreaOrigin ReadArea(OVERLAY_DRIVER_PROTOCOL* driver) {
  AreaOrigin area;
  IgnoreStatus(driver->GetAreaOrigin(driver, 0, &area.y, &area.x));
  IgnoreStatus(driver->GetAreaSize(driver, &area.width, &area.height));
  return area;
}

// The picture as it stands when it has the area's size; otherwise a blank
// one, and the page that shows the panel is asked to draw it again.
PoolPtr<uint32_t> WorkCopy(const gfx::Bitmap& image, const AreaOrigin& area) {
  const auto count = static_cast<UINTN>(area.width) * static_cast<UINTN>(area.height);
  PoolPtr<uint32_t> copy = AllocateZeroed<uint32_t>(count);
  if (copy.Get() == nullptr) return copy;
  if (!image.Empty() && image.Width() == area.width && image.Height() == area.height) {
    for (int32_t row = 0; row < area.height; ++row) {
      std::memcpy(copy.Get() + static_cast<UINTN>(row) * area.width, image.Row(row).data(),
                  image.Row(row).size_bytes());
    }
  } else {
    RefreshOverlayPanelItem();
  }
  return copy;
}

}  // namespace

EFI_STATUS WriteOverlayPixels(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINTN x, UINTN y, UINTN width,
                              UINTN height) {
  PointerOverlayState& overlay = GetPointerOverlay();
  if (overlay.driver == nullptr || overlay.view == nullptr) return EFI_NOT_FOUND;
  const AreaOrigin area = ReadArea(overlay.driver);
  if (area.width <= 0 || area.height <= 0) return EFI_SUCCESS;
  const auto area_width = static_cast<UINTN>(area.width);
  const auto area_height = static_cast<UINTN>(area.height);
  if (width == area_width && height == area_height) {
    overlay.view->Update(false, buffer, area_width * area_height * kPixelBytes);
    return EFI_SUCCESS;
  }
  const gfx::Bitmap* image = overlay.view->Picture()->GetImage();
  if (image == nullptr) return EFI_SUCCESS;  // nothing to draw into yet
  PoolPtr<uint32_t> work = WorkCopy(*image, area);
  if (work.Get() == nullptr) return EFI_SUCCESS;
  const ClippedRect r = Clip(static_cast<int64_t>(x) - area.x, static_cast<int64_t>(y) - area.y,
                             static_cast<int64_t>(width), static_cast<int64_t>(height), area.width, area.height);
  for (int64_t row = r.first_row; row < r.end_row && !r.Empty(); ++row) {
    std::memcpy(work.Get() + row * area.width + r.first_column,
                buffer + r.BufferIndex(row, static_cast<int64_t>(width)), r.RowBytes());
  }
  overlay.view->Update(false, work.Get(), area_width * area_height * kPixelBytes);
  return EFI_SUCCESS;
}

EFI_STATUS ReadOverlayPixels(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINTN x, UINTN y, UINTN width, UINTN height) {
  if (buffer == nullptr) return EFI_INVALID_PARAMETER;
  PointerOverlayState& overlay = GetPointerOverlay();
  if (overlay.driver == nullptr || overlay.view == nullptr) return EFI_NOT_FOUND;
  const gfx::Bitmap* image = overlay.view->Picture()->GetImage();
  if (image == nullptr || image->Empty()) return EFI_SUCCESS;
  const AreaOrigin area = ReadArea(overlay.driver);
  const ClippedRect r =
      Clip(static_cast<int64_t>(x) - area.x, static_cast<int64_t>(y) - area.y, static_cast<int64_t>(width),
           static_cast<int64_t>(height), image->Width(), image->Height());
  for (int64_t row = r.first_row; row < r.end_row && !r.Empty(); ++row) {
    std::memcpy(buffer + r.BufferIndex(row, static_cast<int64_t>(width)),
                image->Row(static_cast<int32_t>(row)).data() + r.first_column, r.RowBytes());
  }
  return EFI_SUCCESS;
}
