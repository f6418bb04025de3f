// The two layers that lie above every page: the pointer's cursor and the
// hint bubble. The session makes them with the desktop and names them to
// the compositor, which moves the cursor with the pointer; they go with the
// root layer, and the compositor forgets them as they go.
#pragma once

#include "platform/uefi/base.h"

class CLayer;

// Adds the bubble and then the cursor under the root, so that the cursor
// is drawn last; false without memory.
bool CreatePointerLayers(CLayer* root);

// Gives the bubble its text (copied); nothing without a bubble.
void SetHintBubbleText(const CHAR16* text);
// Brings the bubble above the pages, keeping the cursor above it.
void RaiseHintBubble();
// Sends the bubble below the pages, where the desktop hides it.
void LowerHintBubble();
