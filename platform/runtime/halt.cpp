#include "platform/runtime/halt.h"

#include <stdlib.h>
#include <string.h>

#include "platform/debug_port.h"

[[noreturn]] void HaltWithMessage(const char* message) {
  DebugPortWrite("fatal: ");
  DebugPortLine({message, strlen(message)});
  for (;;) __asm__ volatile("cli; hlt");
}

extern "C" [[noreturn]] void abort(void) { HaltWithMessage("abort"); }

// libc++ reports a failed hardening check here; the format is shown as it
// stands, which names the failed condition.
namespace std {
inline namespace __1 {
[[noreturn]] void __libcpp_verbose_abort(const char* format, ...) { HaltWithMessage(format); }
}  // namespace __1
}  // namespace std

// A pure virtual function called through a half-built or dying object.
extern "C" [[noreturn]] void __cxa_pure_virtual() { HaltWithMessage("pure virtual call"); }
