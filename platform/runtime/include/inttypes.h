// The integer types under their inttypes.h name; there is no formatted
// printing in the runtime, so the PRI and SCN macros are absent.
#pragma once

#include <stdint.h>
