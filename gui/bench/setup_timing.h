// The timing image: with the build setting NORV_SETUP_TIMING the product's
// own setup times what its user waits for and writes each figure to the
// debug port as "bench: NAME TICKS" (time-stamp counter ticks):
// - setup_key_to_session: from the first setup key at POST to the start of
//   the graphical session;
// - setup_key_to_page: from the same key to the end of the Blt of the first
//   page's frame;
// - frame_floor: measured once, right after that frame;
// - key_sSCAN_cCHAR: from the read of a key to the end of the first Blt
//   that follows it, for every key of the session;
// - "bench: area X Y W H" for every area blitted, so that what an idle page
//   repaints can be seen.
// The product image leaves all of it out.
#pragma once

#include <span>

#include "gfx/geometry.h"
#include "platform/board/key_code.h"

// The graphical session starts building its first page.
void NoteSessionStarted();
// The driver's session has put its first page on screen.
void NoteFirstPageShown();
// A key was read and goes to the listeners now.
void NoteKeyRead(const KeyEventRecord& key);
// The compositor has blitted these areas to the screen.
void NoteFrameBlitted(std::span<const gfx::Rect> areas);
