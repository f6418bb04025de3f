#include "engine/variables.h"

#include "engine/memory.h"
#include "engine/setup_data.h"

constinit VariableCacheEntry* VariableCache = nullptr;

void ReleaseVariableCache() {
  if (VariableCache == nullptr) return;
  for (UINT32 i = 0; i < VariableCount(); ++i) IgnoreStatus(FreePoolAndClear(&VariableCache[i].Buffer));
  IgnoreStatus(FreePoolAndClear(&VariableCache));
}
