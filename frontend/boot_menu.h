// The graphical boot menu.
#pragma once

// F8 opens the boot menu.
void OpenBootMenuKey();
