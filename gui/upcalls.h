// What the graphical runtime needs from the front end above it.
#pragma once

// Shows the page that a front-end action asked for in this pass, if any,
// and clears the request.
void ShowRequestedPage();
