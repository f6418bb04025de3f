// The function keys of the setup pages: a key that no page took is looked
// up in the key table, and every row that matches runs its handler.
#pragma once

#include <span>

#include "platform/board/key_code.h"

struct FunctionKeyRow {
  EFI_INPUT_KEY key;
  UINT32 shift_state;
  void (*handler)();
  UINT64 flag;  // read by the text screens only
};

std::span<const FunctionKeyRow> FunctionKeys();
// Runs every matching row's handler; true when a row matched.
bool DispatchFunctionKey(const KeyEventRecord& key);

void HandleEscapeKey();
void ReviewChangesOnSave();
void LoadPreviousValuesKey();
void LoadOptimizedDefaultsKey();
void ShowGeneralHelp();
