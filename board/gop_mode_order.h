// The order of the graphics modes that the board presents. The emulated
// adapter lists 1024 x 600 before 1024 x 768, and setup takes the first mode
// that is 1024 pixels wide, so the board swaps the two mode numbers on every
// graphics output that has them in that order: through the output's own
// QueryMode and SetMode, so that every driver sees the same numbering.
#pragma once

#include "board/protocol_watch.h"

// Orders the outputs present now and every output installed later.
EFI_STATUS InstallGopModeOrder(ProtocolWatch& watch);
