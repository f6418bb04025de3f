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

// A copy of the cached value of variable `index` when the cache holds one,
// else a fresh read from its store; `*size` receives its size. The name and
// GUID are not used. The caller frees the copy.
void* GetVariableCopy(UINT32 index, const CHAR16* name, const EFI_GUID& vendor, void* unused, UINTN* size);
// Reloads one cache entry from its store, so that the cache shows what a
// write outside the cache just stored.
void RefreshCachedVariable(UINT32 index);
