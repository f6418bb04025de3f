// Conditions of controls and options, evaluated over the live tables.
#pragma once

#include "engine/ifr_records.h"

// 1 when the SUPPRESS_IF that encloses an option holds, else 0.
UINT8 EvaluateOptionSuppressIf(const ControlRecord& control, const UINT8* suppressIf);
