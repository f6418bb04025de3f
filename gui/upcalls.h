// What the graphical runtime needs from the front end above it.
#pragma once

// Shows the page that a front-end action asked for in this pass, if any,
// and clears the request.
void ShowRequestedPage();

// The input panel lost its picture: the page that shows the panel's item
// draws it again.
void RefreshOverlayPanelItem();
