// The POST logo screen: the graphics mode that the last logo was drawn in,
// and the text POST screen with the board's logo at its top.
#pragma once

#include "platform/uefi/base.h"

struct ScreenSize {
  UINT32 Width;
  UINT32 Height;
};
// {0, 0} until a logo has been drawn.
extern constinit ScreenSize LastLogoScreenSize;

// Sets the graphics mode closest to that size.
void SelectClosestGopMode(UINT32 width, UINT32 height);

// The file of the firmware volume whose raw section is the text screen's logo.
inline constexpr EFI_GUID kTextScreenLogoFile = {
    0x63819805, 0x67BB, 0x46EF, {0xAA, 0x8D, 0x15, 0x24, 0xA1, 0x9A, 0x01, 0xE4}};
