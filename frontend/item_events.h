// The one callback of every item's widget: value changes become writes of
// the engine's variables or of the front end's own buffers, activations run
// item actions, Esc goes up a level, ticks run timed work, and keys that no
// page took reach the function keys.
#pragma once

#include "frontend/item_tree.h"

void OnItemWidgetEvent(ItemDescriptor* descriptor, WidgetNotifyCode code, WidgetCallbackArgument argument);
// A key that no item of the page took; true when a function key matched.
bool OnPageUnhandledKey(ItemDescriptor* context, uint32_t action);
