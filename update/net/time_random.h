// A 32-bit value from the real-time clock: DNS transaction identifiers and
// PPP magic numbers only need to differ from one attempt to the next.
#pragma once

#include "platform/uefi/base.h"

UINT32 GetTimeBasedRandom();
