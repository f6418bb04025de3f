// The exit actions of the setup: the engine's exit page and the function
// keys reach them by code through the ExitActionTable; each opens the
// confirmation box of its action.
#pragma once

#include <cstdint>
#include <span>

using ExitActionHandler = void (*)();

struct ExitActionRow {
  uint64_t code;
  ExitActionHandler handler;
};

std::span<const ExitActionRow> ExitActions();
// Runs the handler of the code's row; false when no row has the code.
bool RunExitAction(uint64_t code);

void ConfirmSaveChanges();
void ConfirmLoadPreviousValues();
void ConfirmLoadOptimizedDefaults();
void ConfirmSaveUserDefaults();
void ConfirmRestoreUserDefaults();
