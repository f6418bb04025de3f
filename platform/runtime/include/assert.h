// Assertions are not compiled into the firmware.
#pragma once

#define assert(condition) ((void)0)
