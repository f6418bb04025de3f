// The post manager's progress bar on the graphics screen: one record for
// the life of the driver, cleared at start.
#pragma once

#include "platform/uefi/graphics_output.h"

struct ProgressBarRecord {
  UINT64 X;
  UINT64 Y;
  UINT64 Width;  // a whole number of steps
  UINT64 Height;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Background;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Border;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bar;
  UINT64 Step;       // pixels per step
  UINT64 Filled;     // pixels
  bool DrawAllowed;  // the quiet-boot logo screen is up
  bool SetUp;
};
extern constinit ProgressBarRecord ProgressBar;

EFI_STATUS AdvanceProgressBar();
