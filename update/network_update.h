// What the update tool asks of the internet update, which owns its own
// pages: the tool's internet button and its update-method page start it.
#pragma once

#include "frontend/item_tree.h"
#include "update/network_switch.h"  // CheckNetworkUpdateEnabled

// Opens the internet update's pages: the internet button's handler.
void StartNetworkUpdate(ItemDescriptor* descriptor);
