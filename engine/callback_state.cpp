#include "engine/callback_state.h"

constinit CallbackState Callbacks = {};

namespace {

void MakeTopCurrent() {
  const UINTN depth = Callbacks.ContextDepth;
  Callbacks.CurrentCallbackHandle = depth == 0 ? 0 : Callbacks.ContextHandles[depth - 1];
  Callbacks.CurrentCallbackVariableIndex = depth == 0 ? 0 : Callbacks.ContextVariables[depth - 1];
}

}  // namespace

void SetCallbackContext(EFI_HII_HANDLE handle, UINT32 variableIndex) {
  if (handle != nullptr) {
    // Past the depth the newest context still answers, but is not kept.
    if (Callbacks.ContextDepth == kCallbackContextDepth) {
      ++Callbacks.ContextOverflow;
      Callbacks.CurrentCallbackHandle = reinterpret_cast<UINT64>(handle);
      Callbacks.CurrentCallbackVariableIndex = variableIndex;
      return;
    }
    Callbacks.ContextHandles[Callbacks.ContextDepth] = reinterpret_cast<UINT64>(handle);
    Callbacks.ContextVariables[Callbacks.ContextDepth] = variableIndex;
    ++Callbacks.ContextDepth;
  } else if (Callbacks.ContextOverflow != 0) {
    --Callbacks.ContextOverflow;
  } else if (Callbacks.ContextDepth != 0) {
    --Callbacks.ContextDepth;
  }
  MakeTopCurrent();
}
