// Pictures at one of nine places on the graphics screen, clipped, with the
// logo's rectangle tracked while a logo hook asks for it.
#include <algorithm>

#include "engine/engine.h"
#include "engine/upcalls.h"
#include "textui/graphics.h"
#include "textui/logo_screen.h"

constinit LogoAreaOverrideRecord LogoAreaOverride{};
constinit LogoTrackingState LogoTracking{};
constinit UINT8 ScaledLogoMode = 1;
constinit ScreenSize LastLogoScreenSize{0, 0};

namespace {

// Golden-section height of a small centred logo, in thousandths.
constexpr INT64 kLogoHeightPerMille = 382;
// A logo up to this share of the screen (in tenths) counts as small.
constexpr INT64 kLogoBoxTenths = 4;

struct Rect {
  INT64 x;
  INT64 y;
  INT64 width;
  INT64 height;
};

bool IsSmall(INT64 w, INT64 h, INT64 sw, INT64 sh) {
  return w <= sw * kLogoBoxTenths / 10 && h <= sh * kLogoBoxTenths / 10;
}

// The destination of a w x h picture by its position.
Rect Place(ImagePosition position, INT64 w, INT64 h, INT64 x, INT64 y, INT64 sw, INT64 sh) {
  const INT64 right = sw - w - x;
  const INT64 bottom = sh - h - y;
  const INT64 centreX = (sw - w) / 2;
  const INT64 centreY = (sh - h) / 2;
  switch (position) {
    case ImagePosition::TopCentre:
      return {centreX, y, w, h};
    case ImagePosition::TopRight:
      return {right, y, w, h};
    case ImagePosition::CentreRight:
      return {right, centreY, w, h};
    case ImagePosition::BottomRight:
      return {right, bottom, w, h};
    case ImagePosition::BottomCentre:
      return {centreX, bottom, w, h};
    case ImagePosition::BottomLeft:
      return {x, bottom, w, h};
    case ImagePosition::CentreLeft:
      return {x, centreY, w, h};
    case ImagePosition::Centre:
      if (LogoAreaOverride.Active == 0 && IsSmall(w, h, sw, sh)) {
        return {centreX, sh * kLogoHeightPerMille / 1000 - h / 2, w, h};
      }
      return {centreX, centreY, w, h};
    default:
      return {x, y, w, h};
  }
}

// Cuts the part of `extent` that lies before 0 (moving the source on) and
// past `limit`; false when nothing remains.
bool Clip(INT64& destination, INT64& source, INT64& extent, INT64 sourceLimit, INT64 limit) {
  if (destination < 0) {
    source -= destination;
    extent += destination;
    destination = 0;
  }
  extent = std::min({extent, sourceLimit - source, limit - destination});
  return extent > 0;
}

void Track(const Rect& drawn) {
  if (LogoTracking.Count == 0) return;
  AddToLogoArea({static_cast<UINT64>(drawn.x), static_cast<UINT64>(drawn.y), static_cast<UINT64>(drawn.width),
                 static_cast<UINT64>(drawn.height)});
}

}  // namespace

void AddToLogoArea(const PixelRect& area) {
  LogoTrackingState& tracked = LogoTracking;
  const UINT64 right = area.X + area.Width;
  const UINT64 bottom = area.Y + area.Height;
  if (tracked.Count <= 1) {
    tracked.Left = area.X;
    tracked.Top = area.Y;
    tracked.Right = right;
    tracked.Bottom = bottom;
  } else {
    tracked.Left = std::min(tracked.Left, area.X);
    tracked.Top = std::min(tracked.Top, area.Y);
    tracked.Right = std::max(tracked.Right, right);
    tracked.Bottom = std::max(tracked.Bottom, bottom);
  }
  if (tracked.Count < 0xFF) ++tracked.Count;
}

PixelRect TrackedLogoArea() {
  const LogoTrackingState& tracked = LogoTracking;
  return {tracked.Left, tracked.Top, tracked.Right - tracked.Left, tracked.Bottom - tracked.Top};
}

void BltImageAtPosition(const BltImage& image, ImagePosition position, INT64 x, INT64 y) {
  UINT32 screenWidth = 0;
  UINT32 screenHeight = 0;
  IgnoreStatus(GetScreenResolution(&screenWidth, &screenHeight));
  const INT64 sw = screenWidth;
  const INT64 sh = screenHeight;
  const LogoAreaOverrideRecord& override = LogoAreaOverride;
  INT64 sourceX = override.Active != 0 ? override.X : 0;
  INT64 sourceY = override.Active != 0 ? override.Y : 0;
  const INT64 w = override.Active != 0 ? override.Width : image.Width;
  const INT64 h = override.Active != 0 ? override.Height : image.Height;
  Rect destination = Place(position, w, h, x, y, sw, sh);
  if (override.Active != 0 && position == ImagePosition::TopLeft) {
    destination.x = override.X;
    destination.y = override.Y;
  } else if (override.Active != 0 && position == ImagePosition::Centre) {
    destination.x += override.X;
    destination.y += override.Y;
  }
  if (image.Pixels == nullptr || !Clip(destination.x, sourceX, destination.width, image.Width, sw) ||
      !Clip(destination.y, sourceY, destination.height, image.Height, sh)) {
    return;
  }
  IgnoreStatus(GraphicsOutput->Blt(GraphicsOutput, const_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(image.Pixels),
                                   EfiBltBufferToVideo, static_cast<UINTN>(sourceX), static_cast<UINTN>(sourceY),
                                   static_cast<UINTN>(destination.x), static_cast<UINTN>(destination.y),
                                   static_cast<UINTN>(destination.width), static_cast<UINTN>(destination.height),
                                   UINTN{image.RowLength} * sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL)));
  Track(destination);
}
