// The advanced frame's hint buttons and the FAQ panel. A hint button
// reports activation (no argument), the pointer entering it (0) and leaving
// it (1): entering shows a bubble with what the button does under the
// pointer, leaving hides it.
#pragma once

#include "frontend/item_tree.h"

void OnHotKeysButtonEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument);
void OnFrameLanguageButtonEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument);
void OnFrameFaqPanelEvent(ItemDescriptor* descriptor, WidgetCallbackArgument argument);
// Whether the descriptor is one of the frame's hint buttons (their events
// go to the record's value callback).
bool IsHintButton(const ItemDescriptor& descriptor);

// The FAQ hint card, built with the frame and released with it.
void BuildFrameFaqPanel();
void ReleaseFrameFaqPanel();
extern constinit ItemNode* FrameFaqPanelRoot;
