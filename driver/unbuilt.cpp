// Placeholders for what later work builds. Each says what replaces it; on
// the start-up path a placeholder answers so that start-up goes on.
#include "gui/upcalls.h"

// Graphical front end (frontend/).
void ShowRequestedPage() {}        // replaced by the front end's page requests
void RefreshOverlayPanelItem() {}  // replaced by the front end's item refresh
