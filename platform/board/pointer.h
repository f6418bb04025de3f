// The board's pointer: an absolute position and a button code, read by the
// graphical runtime once a pass. Only the members the runtime calls are
// named; the rest of the interface belongs to the board's driver.
#pragma once

#include <cstddef>

#include "platform/uefi/base.h"

inline constexpr EFI_GUID PLATFORM_POINTER_PROTOCOL_GUID = {
    0xC7A7030C, 0xC3D8, 0x45EE, {0xBE, 0xD9, 0x5D, 0x9E, 0x76, 0x76, 0x29, 0x53}};

// Button codes that the button reader reports.
enum class PointerButtonCode : UINT32 {
  kNone = 0,
  kLeft = 1,
  kRight = 2,
  kActivate = 3,
  kWheelUp = 4,
  kWheelDown = 5,
};

struct PLATFORM_POINTER_PROTOCOL {
  void* Reserved0[6];
  // The position in screen pixels; the third value is the board's own.
  EFI_STATUS(EFIAPI* GetPosition)(PLATFORM_POINTER_PROTOCOL* self, INT32* x, INT32* y, INT32* third);
  void* Reserved56[2];
  EFI_STATUS(EFIAPI* GetButtons)(PLATFORM_POINTER_PROTOCOL* self, UINT32* code);
  void* Reserved80[10];
  // Called once a pass of the session loop with the runtime's pointer device.
  void(EFIAPI* OnPass)(void* device);
};
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, GetPosition) == 48);
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, GetButtons) == 72);
static_assert(offsetof(PLATFORM_POINTER_PROTOCOL, OnPass) == 160);
static_assert(sizeof(PLATFORM_POINTER_PROTOCOL) >= 168);
