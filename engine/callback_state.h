// Whom the engine is calling. While a driver's ConfigAccess, or the config
// router on the engine's behalf, runs, the flag is raised and the driver's
// HII handle is noted, so that BrowserCallback answers that driver from the
// engine's cached copy of its varstore.
#pragma once

#include "platform/uefi/hii_config.h"

// A driver may call back into the browser from its callback, and that call
// may reach another driver; this many contexts nest.
inline constexpr UINTN kCallbackContextDepth = 10;

struct CallbackState {
  UINT8 InCallbackFlag;
  UINT64 CurrentCallbackHandle;
  UINT32 CurrentCallbackVariableIndex;
  // Set for the length of one ConfigAccess callback.
  UINT8 BrowserCallbackActive;
  EFI_BROWSER_ACTION CurrentCallbackAction;
  // The driver asked to discard the form: its answer is not stored.
  UINT8 CallbackDiscardFlag;
  UINT64 ContextHandles[kCallbackContextDepth];
  UINT32 ContextVariables[kCallbackContextDepth];
  UINTN ContextDepth;
  // Pushes past the depth, popped again without touching the stack.
  UINTN ContextOverflow;
};
extern constinit CallbackState Callbacks;

// A handle pushes {handle, variable index} and makes it current; NULL pops,
// and the new top (or none) becomes current.
void SetCallbackContext(EFI_HII_HANDLE handle, UINT32 variableIndex);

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

// One callback context for the length of a scope.
class ScopedCallbackContext {
 public:
  ScopedCallbackContext(EFI_HII_HANDLE handle, UINT32 variableIndex) { SetCallbackContext(handle, variableIndex); }
  ~ScopedCallbackContext() { SetCallbackContext(nullptr, 0); }
  ScopedCallbackContext(const ScopedCallbackContext&) = delete;
  ScopedCallbackContext& operator=(const ScopedCallbackContext&) = delete;
};
