// The fan tuning page: a chart per fan whose curve the user picks from the
// profiles or drags in the manual one; every choice programs the fan at
// once. The page is rebuilt at each opening and owned here until the next
// one or the end of the session.
#pragma once

#include "frontend/item_tree.h"

// F6 opens the fan tuning page from the advanced frame or the dashboard.
void OpenFanTuningKey();
// The dashboard's button; the page returns to where it was opened from.
void OpenFanTuningPage(ItemDescriptor* descriptor);
void ReleaseFanTuningPage();
// The page's root while it is built, or null.
extern constinit ItemNode* FanTuningRoot;
