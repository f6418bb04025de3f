// Whom the engine is calling. While a driver's ConfigAccess, or the config
// router on the engine's behalf, runs, the flag is raised and the driver's
// HII handle is noted, so that BrowserCallback answers that driver from the
// engine's cached copy of its varstore.
#pragma once

#include "platform/uefi/base.h"

struct CallbackState {
  UINT8 InCallbackFlag;
  UINT64 CurrentCallbackHandle;
  UINT32 CurrentCallbackVariableIndex;
};
extern constinit CallbackState Callbacks;

// Raises the flag for one call and puts the old value back afterwards, so
// that nested calls from inside a driver see the flag of their caller.
class ScopedCallbackFlag {
 public:
  ScopedCallbackFlag() : previous_(Callbacks.InCallbackFlag) { Callbacks.InCallbackFlag = 1; }
  ~ScopedCallbackFlag() { Callbacks.InCallbackFlag = previous_; }
  ScopedCallbackFlag(const ScopedCallbackFlag&) = delete;
  ScopedCallbackFlag& operator=(const ScopedCallbackFlag&) = delete;

 private:
  UINT8 previous_;
};
