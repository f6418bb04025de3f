// The variable cache: one entry (buffer, size) per VariableTable entry,
// read from the variables' stores and edited by every control. Setup edits
// only the cache; a save writes it back. The stores are UEFI variables or
// varstores of other drivers (engine/hii_varstore.h). The two default
// caches have the same shape and are built at every setup entry.
#pragma once

#include <span>

#include "engine/ifr_records.h"
#include "platform/uefi/base.h"

struct VariableCacheEntry {
  UINT8* Buffer;  // owned pool block; NULL with size 0: not loaded
  UINTN Size;
};

// Variable indices with a fixed meaning.
enum class VariableIndex : UINT32 {
  Setup = 0,
  Language = 1,
  UserDefaults = 3,
  Password = 5,
  BootOrder = 7,
  LegacyDevOrder = 8,
  DynamicPageCount = 18,
  DriverOrder = 23,
};
constexpr UINT32 IndexOf(VariableIndex index) { return static_cast<UINT32>(index); }

// The values last read from the stores; every new cache is copied from it.
struct VariableSnapshot {
  VariableCacheEntry* Entries;
  UINTN Count;
};

extern constinit VariableCacheEntry* VariableCache;
extern constinit VariableCacheEntry* StandardDefaultsCache;
extern constinit VariableCacheEntry* ManufacturingDefaultsCache;
extern constinit VariableSnapshot Snapshot;

// ValueEditedFlag: a control changed a value. ResetNeededFlag: setup asks
// for a reset when it ends (values changed in bulk, or saved).
struct ChangeFlags {
  UINT8 ValueEditedFlag;
  UINT8 ResetNeededFlag;
};
extern constinit ChangeFlags Changes;

// The variable's record in the live table, or NULL for an index not below
// the count.
VariableRecord* VariableRecordAt(UINT32 index);

// Store access. A read returns a new pool buffer, or NULL with size 0; a
// write refreshes the cache entry from the store it wrote.
UINT8* ReadVariableFromStore(UINT32 index, UINTN* size);
EFI_STATUS WriteVariableToStore(UINT32 index, const UINT8* buffer, UINTN size);
// The same write without the refresh: the cache keeps its edits.
EFI_STATUS WriteStoreImage(UINT32 index, const UINT8* buffer, UINTN size);

// Builds a cache from the snapshot, re-reading the snapshot when it is
// missing, stale or setup is being entered.
EFI_STATUS BuildVariableCache(VariableCacheEntry** cache);
// Rebuilds `*cache` in place from the stores; variables that no store holds
// start from `source` when one is given.
EFI_STATUS ReloadVariableCache(VariableCacheEntry** cache, const VariableCacheEntry* source);
void FreeVariableSnapshot();
// Frees every entry's buffer, then the cache itself.
void ReleaseVariableCache();
void FreeCacheArray(VariableCacheEntry** cache, UINTN count);

// Byte access of the controls. Reads zero-fill what the value lacks; writes
// grow the value. `cache` is any of the three caches.
EFI_STATUS CopyCacheBytes(bool write, VariableCacheEntry* cache, UINT32 index, UINTN offset, UINTN width, void* buffer);
EFI_STATUS GetVariableBytes(UINT32 index, UINTN offset, UINTN width, void* out, bool useDefaults);
EFI_STATUS SetVariableBytes(UINT32 index, UINTN offset, UINTN width, const void* buffer);
// The same conversion and cache write, without write-through, hook or flag.
EFI_STATUS SetCachedBytesNoNotify(UINT32 index, UINTN offset, UINTN width, const void* buffer);

void ReloadCacheEntry(VariableCacheEntry& entry, UINT32 index);
void RefreshCachedVariable(UINT32 index);
// A pool copy of the cached value: the whole value when `*size` is 0 or
// larger, else its first `*size` bytes.
UINT8* GetCachedVariableCopy(UINT32 index, UINTN* size);
UINT8* GetVariableCopy(UINT32 index, const CHAR16* name, const EFI_GUID* guid, UINT32* attributes, UINTN* size);
// The variable of varstore id 0xF017, whatever id is asked for.
inline constexpr UINT32 kFixedVarStoreId = 0xF017;
VariableRecord* FindVariableByVarStoreId(UINT32 ignored, UINT32* index);
bool PageHasFlag10(UINT32 pageIndex);

// The user-defaults image (cache entry 3): a UINT32 count, then records of
// a 102-byte header and the data. Variables that never belong in it.
inline constexpr UINT32 kUserDefaultsExcluded[] = {3, 4, 7, 8, 11, 12};
inline constexpr UINTN kUserDefaultsHeaderSize = 102;
EFI_STATUS SaveUserDefaults();
void RestoreUserDefaults();

// Grows the three caches when forms of the package list `handle` appear at
// run time; the new variables (from index `oldCount` on) are read from
// their stores and their value is also their default. The list's pages then
// get the front end's items and give the caches their forms' defaults, and
// a page on screen that a removal took away is opened again.
EFI_STATUS ResizeVariableCaches(UINT64 handle, UINT32 oldCount);

// The variables that a run-time change added, and which of them no store
// held: only those take the forms' defaults as their value.
struct NewVariables {
  UINT32 OldCount;
  const bool* Missing;  // one flag per new index, or NULL
  UINT32 Count;
  bool Unstored(UINT32 index) const {
    return Missing != nullptr && index >= OldCount && index - OldCount < Count && Missing[index - OldCount];
  }
};
// Writes the forms' defaults of a page's controls into the default caches,
// and into the variable cache for the variables that no store held.
EFI_STATUS ApplyPageControlDefaults(UINT32 pageIndex, const NewVariables& added);

// Points the IFR readers' variable sources at the live table and cache.
void BindVariableSources();

// The defaults caches (engine/default_caches.cpp): each starts as the
// stored values, takes the defaults that the forms declare, and is then
// overlaid with the platform's defaults image of its kind.
inline constexpr EFI_GUID kDefaultsImageGuid = {
    0x4599D26F, 0x1A11, 0x49B8, {0xB9, 0x1F, 0x85, 0x87, 0x45, 0xCF, 0xF8, 0x24}};
inline constexpr EFI_GUID kDefaultBootOrderGuid = {
    0x45CF35F6, 0x0D6E, 0x4D04, {0x85, 0x6A, 0x03, 0x70, 0xA5, 0xB1, 0x6F, 0x53}};
inline constexpr EFI_GUID kDefaultDriverOrderGuid = {
    0xDE788BED, 0xB6E2, 0x4290, {0xBD, 0xC8, 0x2A, 0xBB, 0x65, 0xD6, 0x21, 0x78}};
inline constexpr EFI_GUID kDefaultLegacyDevOrderGuid = {
    0x3C4EAD08, 0x45AE, 0x4315, {0x8D, 0x15, 0xA6, 0x0E, 0xAA, 0x8C, 0xAF, 0x69}};

// The language value at setup entry, for Load Previous Values.
extern constinit VariableCacheEntry SetupEntryLanguage;

EFI_STATUS BuildDefaultCaches();
EFI_STATUS LoadDefaultImages();
struct NvarStoreDescriptor;
void LoadNvarDefault(UINT32 index, const NvarStoreDescriptor& store, VariableCacheEntry& entry);
// The default legacy groups in the order of the stored "LegacyDevOrder";
// NULL when that cannot be done.
UINT8* ReorderDefaultLegacyDevOrder(const UINT8* defaults, UINTN size, UINTN* resultSize);
