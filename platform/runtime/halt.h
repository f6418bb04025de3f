// The end of the road for the firmware runtime: a fatal fault is reported on
// the debug port, then the processor stops with interrupts off. Nothing is
// returned to a caller that cannot handle it.
#pragma once

[[noreturn]] void HaltWithMessage(const char* message);
