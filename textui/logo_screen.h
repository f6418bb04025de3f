// The POST logo screen: the graphics mode that the last logo was drawn in.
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
