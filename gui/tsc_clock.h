// Time of the graphical runtime: milliseconds of the processor's time-stamp
// counter, calibrated once against the firmware's Stall.
#pragma once

#include <cstdint>

// Counter ticks per second, measured across a 1 ms Stall and cached. A
// measurement of 0 (a counter that did not move) is not cached, so the next
// call measures again.
uint64_t GetTscTicksPerSecond();
// The counter value in milliseconds; 0 while the counter cannot be calibrated.
uint64_t TscToMilliseconds(uint64_t ticks);
// The current time in milliseconds.
uint64_t TscNowMilliseconds();
