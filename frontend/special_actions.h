// The special controls of the board's forms that act when chosen: a
// control whose condition compares a special variable's anchor carries out
// that variable's action with the compared value. Only the exit actions
// act here; the other kinds leave the control to its ordinary handling.
#pragma once

#include "engine/ifr_records.h"

// True when the control was a special one and its action ran.
bool RunSpecialControlAction(const ControlRecord& control);
