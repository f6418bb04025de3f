// What a value committed on an engine item does: the old value is kept for
// the undo, the new one is written into the variable cache, the owning
// driver's callback runs for interactive controls, and the page re-reads
// what it shows.
#pragma once

#include "frontend/item_tree.h"

void CommitEngineItem(ItemDescriptor& descriptor, WidgetCallbackArgument argument);
