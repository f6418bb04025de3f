// What the update tool asks of the internet update, which owns its own
// pages: the tool's internet button and its update-method page start it.
#pragma once

#include "frontend/item_tree.h"

// 1 when the internet update may go on now, 0 when the user declined to
// switch the network on; does not return when it restarts the machine.
UINT8 CheckNetworkUpdateEnabled();
// Opens the internet update's pages: the internet button's handler.
void StartNetworkUpdate(ItemDescriptor* descriptor);
