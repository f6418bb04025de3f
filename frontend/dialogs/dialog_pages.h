// The dialogs' part in the graphical session: their pages are built when it
// starts, and the post manager's dialog members are answered by them while
// it runs. Ending the session puts the members back and frees the pages.
#pragma once

void StartSessionDialogs();
void EndSessionDialogs();
