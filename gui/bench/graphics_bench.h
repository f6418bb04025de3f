// The graphics benchmark: with the build setting NORV_GRAPHICS_BENCH, setup
// times the compositor's main paths with the time-stamp counter before it
// shows anything, and writes each figure to the debug port as a line
// "bench: NAME TICKS" (the idle pass writes its Blt count instead). The
// frame floor, one full-screen integer blend plus one full-screen Blt, is
// measured in the same run, so that the figures compare as ratios. The
// default build leaves it out.
#pragma once

#include "platform/uefi/base.h"

class CLayer;

// Runs every figure over layers below `desktop`, removes them again and
// shows the test scene.
EFI_STATUS RunGraphicsBench(CLayer* desktop);
