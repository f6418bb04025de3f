// The function keys of the setup pages: a key that no page took is looked
// up in the key table and runs its action.
#pragma once

#include "platform/board/key_code.h"

void DispatchFunctionKey(const KeyEventRecord& key);
