// The board's input panel over the setup screen. Its driver draws through
// a graphics output of ours whose Blt lands in the panel window's picture,
// and reads the pointer through a copy of the board's pointer that answers
// only while the pointer is inside the panel's area; the GUI's own pointer
// leaves clicks there to it. Edit boxes and the front end switch it.
#pragma once

#include <cstdint>

#include "platform/board/overlay_driver.h"

class CDriverScreenView;
class CLayer;

// One home for the panel: the driver and the two interfaces handed to it
// are made by the first start and kept; the view lives under the desktop
// and forgets itself here when it dies.
struct PointerOverlayState {
  OVERLAY_DRIVER_PROTOCOL* driver = nullptr;
  PLATFORM_POINTER_PROTOCOL* board_pointer = nullptr;
  EFI_GRAPHICS_OUTPUT_PROTOCOL gop_proxy{};
  PLATFORM_POINTER_PROTOCOL pointer_copy{};
  CDriverScreenView* view = nullptr;
  CLayer* view_layer = nullptr;
  uint8_t toggled_on = 0;         // switched on by TogglePointer
  uint8_t shown_by_edit_box = 0;  // shown by an edit box taking the focus
};

PointerOverlayState& GetPointerOverlay();

EFI_STATUS StartPointerOverlay();
void ShowPointerOverlay();
EFI_STATUS TogglePointer();
void StopPointerOverlay();
// Whether the pointer at (x, y) belongs to the panel now; the driver gets
// the pointer copy exactly while it does.
bool IsPointInPointerArea(int32_t x, int32_t y);
void ForgetDriverScreenView(const CDriverScreenView* view);

// The Blt of the proxy, clipped to the panel's area.
EFI_STATUS WriteOverlayPixels(const EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINTN x, UINTN y, UINTN width, UINTN height);
EFI_STATUS ReadOverlayPixels(EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, UINTN x, UINTN y, UINTN width, UINTN height);
