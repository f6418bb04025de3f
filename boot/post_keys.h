// The POST key poll and the maps from keys to control actions.
#pragma once

#include "platform/board/key_code.h"
#include "textui/control_actions.h"

// When the first setup key of this boot was seen, for the timing image
// (build_settings.h); 0 before, and always in the product.
extern constinit UINT64 FirstSetupKeyTicks;

// Whether an actual shift state satisfies a wanted one: where the wanted
// state holds both keys of a modifier pair, either key will do.
bool KeyDataMatches(UINT32 actual, UINT32 wanted);
