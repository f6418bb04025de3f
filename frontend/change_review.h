// The change review: before a save, the list of what changed since setup
// opened, as "prompt [old]->[new]", with the save that follows it.
#pragma once

// Builds the review page anew and shows it.
void ShowChangeReviewPage();
