// The exit actions by id. A special control of kind 2 names its row by the
// value its condition compares; the front end runs its exit actions from
// the same table. The actions themselves belong to the front end and the
// update tool (engine/frontend_upcalls.h).
#pragma once

#include "platform/uefi/base.h"

struct ExitActionRow {
  UINT8 Id;
  void (*Action)();
};

// Ends the table; readers stop there, or after kExitActionRowLimit rows.
inline constexpr UINT8 kExitActionTableEnd = 255;
inline constexpr UINTN kExitActionRowLimit = 255;

extern const ExitActionRow ExitActionTable[];

// Runs the action with that id; false when the table has none.
bool RunExitAction(UINT8 id);
