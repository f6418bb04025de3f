// Which store holds a variable, and the reads and writes of that store.
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/hii_varstore.h"
#include "engine/ifr_access.h"
#include "engine/setup_data.h"
#include "engine/variables.h"

namespace {

constexpr UINT32 kDefaultVariableAttributes = 7;  // non-volatile, boot-service and runtime access

}  // namespace

VariableRecord* VariableRecordAt(UINT32 index) {
  CountedTable* table = SetupData.VariableTable;
  if (table == nullptr || index >= table->Count) return nullptr;
  return reinterpret_cast<VariableRecord*>(reinterpret_cast<UINT8*>(table) + table->Offsets[index]);
}

UINT8* ReadVariableFromStore(UINT32 index, UINTN* size) {
  *size = 0;
  VariableRecord* record = VariableRecordAt(index);
  if (record == nullptr) return nullptr;
  if ((record->StoreFlags & kVariableCacheOnly) != 0) {
    if (VariableCache == nullptr || VariableCache[index].Size == 0 || VariableCache[index].Buffer == nullptr) {
      return nullptr;
    }
    auto* copy = static_cast<UINT8*>(EngineAllocatePool(VariableCache[index].Size));
    if (copy == nullptr) return nullptr;
    __builtin_memcpy(copy, VariableCache[index].Buffer, VariableCache[index].Size);
    *size = VariableCache[index].Size;
    return copy;
  }
  if (IsNvramVariable(index, *record)) {
    if (record->Attributes == 0) record->Attributes = kDefaultVariableAttributes;
    CHAR16 name[kVariableNameChars + 1] = {};
    __builtin_memcpy(name, record->Name, sizeof(record->Name));
    return static_cast<UINT8*>(GetVariableAlloc(name, record->Guid, &record->Attributes, size));
  }
  // A varstore of unknown size has nothing to ask for.
  if (record->Size == 0) return nullptr;
  UINT8* buffer = nullptr;
  if (EFI_ERROR(ReadHiiVarStore(*record, &buffer, 0, record->Size))) return nullptr;
  *size = record->Size;
  return buffer;
}

EFI_STATUS WriteStoreImage(UINT32 index, const UINT8* buffer, UINTN size) {
  VariableRecord* record = VariableRecordAt(index);
  if (buffer == nullptr || record == nullptr) return EFI_INVALID_PARAMETER;
  if ((record->StoreFlags & kVariableNeverWritten) != 0) return EFI_SUCCESS;
  if (!IsNvramVariable(index, *record)) return WriteHiiVarStore(*record, buffer, size);
  CHAR16 name[kVariableNameChars + 1] = {};
  __builtin_memcpy(name, record->Name, sizeof(record->Name));
  return EngineServices.RuntimeServices->SetVariable(name, &record->Guid, record->Attributes, size, buffer);
}

EFI_STATUS WriteVariableToStore(UINT32 index, const UINT8* buffer, UINTN size) {
  if (EFI_STATUS status = WriteStoreImage(index, buffer, size); EFI_ERROR(status)) return status;
  RefreshCachedVariable(index);
  return EFI_SUCCESS;
}

void ReloadCacheEntry(VariableCacheEntry& entry, UINT32 index) {
  UINTN size = 0;
  UINT8* fresh = ReadVariableFromStore(index, &size);
  if (fresh == nullptr) return;
  IgnoreStatus(FreePoolAndClear(&entry.Buffer));
  entry.Buffer = fresh;
  entry.Size = size;
}

void RefreshCachedVariable(UINT32 index) {
  if (VariableCache == nullptr) IgnoreStatus(BuildVariableCache(&VariableCache));
  if (VariableCache == nullptr || index >= VariableCount()) return;
  ReloadCacheEntry(VariableCache[index], index);
}

void BindVariableSources() {
  Forms.variableRecord = [](UINT32 index) -> const VariableRecord* { return VariableRecordAt(index); };
  Forms.variableBytes = GetVariableBytes;
}
