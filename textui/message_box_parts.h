// The row of buttons, or the percentage bar, at the foot of a message box.
#pragma once

#include "textui/box_controls.h"

void DrawMessageBoxButtons(MessageBoxControl& box);
