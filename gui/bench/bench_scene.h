// The bench image's test scene: one scrolling list of focusable rows with
// text in all nine languages over the whole screen, for the emulator
// scenarios of keys, wheel and pointer.
#pragma once

#include "platform/uefi/base.h"

class CLayer;

inline constexpr int32_t kBenchSceneRows = 90;

// Builds the scene under `desktop` and gives its first row the focus.
EFI_STATUS ShowBenchScene(CLayer* desktop);
