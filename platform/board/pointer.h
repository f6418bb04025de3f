// The board's pointer: an absolute position and a button code, read by the
// graphical runtime once a pass. Only the members the runtime calls are
// named; the rest of the interface belongs to the board's driver.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID PLATFORM_POINTER_PROTOCOL_GUID = {
    0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

// Button codes that the button reader reports; any other code means no
// button.
enum class PointerButtonCode : UINT32 {
  kRightHeld = 1,
  kActivate = 4,
  kLeftHeld = 6,
  kWheelUp = 7,
  kWheelDown = 10,
};

// The mode and speed that the graphical session selects.
inline constexpr UINT32 kPointerSessionMode = 3;
inline constexpr UINT32 kPointerSessionSpeed = 2;

struct PLATFORM_POINTER_PROTOCOL {
  void* Reserved0;
  // Reads the device's state; the position and buttons report it.
  EFI_STATUS(EFIAPI* Refresh)(PLATFORM_POINTER_PROTOCOL* self);
  // The area the pointer moves in, in screen pixels.
  EFI_STATUS(EFIAPI* SetArea)(PLATFORM_POINTER_PROTOCOL* self, INT32 x, INT32 y, UINT32 width, UINT32 height);
  EFI_STATUS(EFIAPI* Resume)(PLATFORM_POINTER_PROTOCOL* self);
  EFI_STATUS(EFIAPI* Suspend)(PLATFORM_POINTER_PROTOCOL* self);
  void* Reserved40;
  // The position in screen pixels; the third value is the board's own.
  EFI_STATUS(EFIAPI* GetPosition)(PLATFORM_POINTER_PROTOCOL* self, INT32* x, INT32* y, INT32* third);
  void* Reserved56;
  EFI_STATUS(EFIAPI* SetMode)(PLATFORM_POINTER_PROTOCOL* self, UINT32 mode);
  EFI_STATUS(EFIAPI* GetButtons)(PLATFORM_POINTER_PROTOCOL* self, UINT32* code);
  void* Reserved80[2];
  EFI_STATUS(EFIAPI* Stop)(PLATFORM_POINTER_PROTOCOL* self);
  void* Reserved104[3];
  EFI_STATUS(EFIAPI* SetSpeed)(PLATFORM_POINTER_PROTOCOL* self, UINT32 speed);
  void* Reserved136[2];
  // Non-zero while the pointer has been still for a while.
  UINT8(EFIAPI* IsIdle)(PLATFORM_POINTER_PROTOCOL* self);
  // Called once a pass of the session loop with the runtime's pointer device.
  void(EFIAPI* OnPass)(void* device);
};
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, GetPosition) == 48);
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, GetButtons) == 72);
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, OnPass) == 160);
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, SetMode) == 64 && offsetof(PLATFORM_POINTER_PROTOCOL, Stop) == 96);
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, SetSpeed) == 128 &&
              offsetof(PLATFORM_POINTER_PROTOCOL, IsIdle) == 152);
static_assert(sizeof(PLATFORM_POINTER_PROTOCOL) >= 168);
