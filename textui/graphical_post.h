// Where the post manager's services hand their work to the board's
// graphical POST.
#pragma once

#include "platform/board/graphical_post.h"

// Set by whoever finds the protocol; NULL while it is absent.
extern constinit GRAPHICAL_POST_PROTOCOL* GraphicalPost;

// The protocol to forward to: the shared data were handed over and the
// protocol is known. NULL: draw in text.
GRAPHICAL_POST_PROTOCOL* GraphicalPostToForwardTo();
