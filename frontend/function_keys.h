// The function keys of the setup pages: a key that no page took is looked
// up in the key table, and every row that matches runs its handler.
#pragma once

#include <span>

#include "platform/board/key_code.h"
#include "textui/browser/upcalls.h"

// Runs every matching row's handler; true when a row matched.
bool DispatchFunctionKey(const KeyEventRecord& key);

void HandleEscapeKey();
void ReviewChangesOnSave();
void LoadPreviousValuesKey();
void LoadOptimizedDefaultsKey();
void ShowGeneralHelp();
