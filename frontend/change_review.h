// The change review: before a save, the list of what changed since setup
// opened, as "prompt [old]->[new]", with the save that follows it.
#pragma once

#include "frontend/item_tree.h"

// Builds the review page anew and shows it, focused on "Ok".
void ShowChangeReviewPage();
// The bottom bar's "Last Modified": the lines that earlier saves logged.
void OpenLastModifiedPage(ItemDescriptor* descriptor);
// Frees the page; the session calls it as it ends.
void ReleaseChangeReviewPage();
// "Cancel": back to the page and focus that opened the review.
void ReturnToPreviousPage(ItemDescriptor* descriptor);
