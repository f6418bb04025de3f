// The exit actions of the setup: the engine's exit page and the function
// keys reach them by code through the ExitActionTable; each opens the
// confirmation box of its action.
#pragma once

#include <cstdint>
#include <span>

#include "boot/frontend_upcalls.h"

using ExitActionHandler = void (*)();

struct ExitActionRow {
  uint64_t code;
  ExitActionHandler handler;
};

std::span<const ExitActionRow> ExitActions();
// RunExitAction (boot/frontend_upcalls.h) runs the handler of a code's row.

void ConfirmSaveChanges();
void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
