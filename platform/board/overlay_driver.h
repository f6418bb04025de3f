// The board's input panel: an outside driver that draws into an area of the
// setup screen through a graphics output we hand it, and reads the pointer
// through a copy of the board's pointer that answers only inside its area.
// Only the members that setup calls are named.
#pragma once

#include <cstddef>

#include "platform/board/pointer.h"
#include "platform/uefi/graphics_output.h"

inline constexpr EFI_GUID OVERLAY_DRIVER_PROTOCOL_GUID = {
    0x96FD60F3, 0x0BC8, 0x4A11, {0x84, 0xF1, 0x2E, 0xB1, 0xCB, 0x5B, 0xA5, 0xA3}};

// What the panel offers for the value being edited.
enum class OverlayInputMode : UINTN { kNone = 0, kDecimal = 1, kText = 3 };

struct OVERLAY_DRIVER_PROTOCOL;
using OverlayCall = EFI_STATUS(EFIAPI*)(OVERLAY_DRIVER_PROTOCOL* self);
using OverlayPositionOut = EFI_STATUS(EFIAPI*)(OVERLAY_DRIVER_PROTOCOL* self, UINTN zero, INT32* y, INT32* x);

struct OVERLAY_DRIVER_PROTOCOL {
  OverlayCall Start;
  // The area's top-left corner on the screen.
  OverlayPositionOut GetAreaOrigin;
  void* Reserved16;
  OverlayCall Activate;
  OverlayCall Deactivate;
  void* Reserved40[2];
  EFI_STATUS(EFIAPI* SetInputMode)(OVERLAY_DRIVER_PROTOCOL* self, OverlayInputMode mode);
  EFI_STATUS(EFIAPI* GetAreaSize)(OVERLAY_DRIVER_PROTOCOL* self, INT32* width, INT32* height);
  EFI_STATUS(EFIAPI* MoveArea)(OVERLAY_DRIVER_PROTOCOL* self, UINTN zero, INT32 y, INT32 x);
  // The same corner, as the panel's window reads it back.
  OverlayPositionOut GetPictureOrigin;
  // The pointer to read, or null while the pointer is outside the area.
  EFI_STATUS(EFIAPI* SetPointer)(OVERLAY_DRIVER_PROTOCOL* self, PLATFORM_POINTER_PROTOCOL* pointer);
  UINT8 Active;
  OverlayCall Shutdown;
  EFI_STATUS(EFIAPI* SetGraphicsOutput)(OVERLAY_DRIVER_PROTOCOL* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* gop, UINT8 given);
  void* Reserved120;
  // Fills width x height 32-bit pixels at *buffer; may replace the pointer.
  EFI_STATUS(EFIAPI* FetchPicture)(OVERLAY_DRIVER_PROTOCOL* self, void** buffer);
};
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, GetAreaOrigin) == 8);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, Activate) == 24);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, Deactivate) == 32);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, SetInputMode) == 56);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, GetAreaSize) == 64);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, MoveArea) == 72);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, GetPictureOrigin) == 80);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, SetPointer) == 88);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, Active) == 96);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, Shutdown) == 104);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, SetGraphicsOutput) == 112);
static_assert(offsetof(OVERLAY_DRIVER_PROTOCOL, FetchPicture) == 128);
