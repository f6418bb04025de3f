// The advanced mode's frame: menu tabs over the form pages, the help panel
// and the hardware monitor. The session opens it as its first page.
#pragma once

#include "frontend/item_tree.h"

// Builds the frame once a session, with a tab for each top-level page, and
// builds the main form set's pages ahead; null when it cannot be built.
ItemNode* BuildAdvancedFrame();
// Frees the frame and its tabs at the end of the session.
void ReleaseAdvancedFrame();
// Shows the form page of the form id in the frame (form id 0: its first
// tab); false when the frame holds no such page.
bool ShowFrameFormPage(UINT16 form_id);
// Gives the focus to the menu tab of the form id (its page opens as the tab
// takes the focus, without the tab switch's animation).
void SelectMenuTab(UINT16 form_id);
// The frame's root once built, or null.
extern constinit ItemNode* AdvancedFrameRoot;
// F7: between the frame and the dashboard.
void ToggleDashboardMode();
