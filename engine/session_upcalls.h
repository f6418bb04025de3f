// What the engine's setup session asks of the graphical front end
// (frontend/): one whole session, from the first page to the user's leave.
// The front end defines it; the engine only calls it.
#pragma once

#include "platform/uefi/base.h"

EFI_STATUS RunGraphicalSession();
