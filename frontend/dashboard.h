// The easy-mode dashboard.
#pragma once

#include "frontend/item_tree.h"

// The dashboard's root once built, or null.
extern constinit ItemNode* DashboardRoot;
