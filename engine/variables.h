// The variable cache: one entry (buffer, size) per VariableTable entry,
// read from the variables' stores and edited by every control.
#pragma once

#include "platform/uefi/base.h"

struct VariableCacheEntry {
  UINT8* Buffer;
  UINTN Size;
};

// Rebuilds `*cache` in place from the stores; variables that no store holds
// start from `source` when one is given.
EFI_STATUS ReloadVariableCache(VariableCacheEntry** cache, const VariableCacheEntry* source);

extern constinit VariableCacheEntry* VariableCache;

// Frees every entry's buffer, then the cache itself.
void ReleaseVariableCache();
