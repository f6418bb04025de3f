// The drawing of the list box, apart from its keys and layout.
#pragma once

#include "textui/box_controls.h"

EFI_STATUS DrawListBox(BaseObject* object);
// The cells of the widest line of a legend (lines end with CR, LF or CR LF).
UINTN WidestLegendLine(const CHAR16* legend);
