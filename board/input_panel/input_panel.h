// The reference board's input panel: a keypad that setup shows over its
// screen while an entry field is edited. Setup hands it a graphics output
// whose Blt lands in the panel's window and a pointer that answers only
// inside the panel's area; the panel draws its keys through the one and
// lights the key under a held button, read through the other, on each of
// setup's pointer polls. Left out of the default image (build setting
// NORV_INPUT_PANEL).
#pragma once

#include <optional>

#include "platform/board/overlay_driver.h"

// Below the middle of the screen, clear of the key legend.
inline constexpr INT32 kPanelBottomRoom = 96;

struct InputPanelService {
  OVERLAY_DRIVER_PROTOCOL protocol{};
  EFI_GRAPHICS_OUTPUT_PROTOCOL *gop = nullptr;   // setup's, while it is given
  PLATFORM_POINTER_PROTOCOL *pointer = nullptr;  // setup's, while inside the area
  INT32 x = 0;                                   // the area's top-left corner on the screen
  INT32 y = 0;
  OverlayInputMode mode = OverlayInputMode::kNone;
  std::optional<INT32> pressed;  // the key under a held button
};

// Fills the service and installs it on a new handle.
EFI_STATUS InstallInputPanel(InputPanelService &service);
