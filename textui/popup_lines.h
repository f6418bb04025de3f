// The lines of text that a popup frame draws around its box.
#pragma once

#include "textui/controls.h"

// A title frame: its top border, the title, and the box's top border.
inline constexpr UINT32 kTitleFrameRows = 3;

// The lines of a legend; CR, LF and CR LF each end one. 0 for NULL.
UINT32 CountLegendLines(const CHAR16* legend);
// Legend line i on row first + i, inside the box's frame.
void DrawLegendLines(const PopupBoxControl& box, UINT32 first);
