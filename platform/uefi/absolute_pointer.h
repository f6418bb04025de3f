// The absolute pointer protocol: a touch screen or tablet that reports a
// position inside a fixed range and which of its buttons are down.
#pragma once

#include "platform/uefi/base.h"

inline constexpr EFI_GUID EFI_ABSOLUTE_POINTER_PROTOCOL_GUID = {
    0x8D59D32B, 0xC655, 0x4AE9, {0x9B, 0x15, 0xF2, 0x59, 0x04, 0x99, 0x2A, 0x43}};

// Bits of ActiveButtons: the touch (or first button) and the second button.
inline constexpr UINT32 EFI_ABSP_TouchActive = 0x1;
inline constexpr UINT32 EFI_ABS_AltActive = 0x2;

struct EFI_ABSOLUTE_POINTER_MODE {
  UINT64 AbsoluteMinX;
  UINT64 AbsoluteMinY;
  UINT64 AbsoluteMinZ;
  UINT64 AbsoluteMaxX;
  UINT64 AbsoluteMaxY;
  UINT64 AbsoluteMaxZ;
  UINT32 Attributes;
};

struct EFI_ABSOLUTE_POINTER_STATE {
  UINT64 CurrentX;
  UINT64 CurrentY;
  UINT64 CurrentZ;
  UINT32 ActiveButtons;
};

struct EFI_ABSOLUTE_POINTER_PROTOCOL {
  EFI_STATUS(EFIAPI* Reset)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, BOOLEAN extendedVerification);
  // EFI_NOT_READY when nothing changed since the last call.
  EFI_STATUS(EFIAPI* GetState)(EFI_ABSOLUTE_POINTER_PROTOCOL* self, EFI_ABSOLUTE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_ABSOLUTE_POINTER_MODE* Mode;
};
