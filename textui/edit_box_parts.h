// The drawing of the edit box, apart from its keys.
#pragma once

#include "textui/box_controls.h"

EFI_STATUS DrawEditBox(BaseObject* object);
// The text as the field shows it: stars in place of a masked text's
// characters. The caller frees it; NULL when pool is exhausted.
CHAR16* ShownEditText(const EditBoxControl& box);
