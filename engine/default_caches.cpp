// The standard and manufacturing defaults caches, built at every setup
// entry from the stores, the forms' defaults and the defaults images.
#include <algorithm>

#include "engine/firmware_services.h"
#include "engine/forms_sources.h"
#include "engine/hooks.h"
#include "engine/ifr.h"
#include "engine/ifr_access.h"
#include "engine/memory.h"
#include "engine/nvar_store.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "platform/owned.h"

constinit VariableCacheEntry SetupEntryLanguage = {};

namespace {

// Both 40-byte password fields of the password record: loading defaults
// never changes a password.
constexpr UINTN kPasswordFieldsBytes = 80;

bool CopyEntry(const VariableCacheEntry& from, VariableCacheEntry& to) {
  if (from.Buffer == nullptr || from.Size == 0) return true;
  to.Buffer = static_cast<UINT8*>(EngineAllocatePool(from.Size));
  if (to.Buffer == nullptr) return false;
  __builtin_memcpy(to.Buffer, from.Buffer, from.Size);
  to.Size = from.Size;
  return true;
}

EFI_STATUS AllocateDefaultCaches(UINT32 count) {
  FreeCacheArray(&StandardDefaultsCache, count);
  FreeCacheArray(&ManufacturingDefaultsCache, count);
  StandardDefaultsCache = static_cast<VariableCacheEntry*>(EngineAllocateZeroPool(count * sizeof(VariableCacheEntry)));
  ManufacturingDefaultsCache =
      static_cast<VariableCacheEntry*>(EngineAllocateZeroPool(count * sizeof(VariableCacheEntry)));
  if (StandardDefaultsCache == nullptr || ManufacturingDefaultsCache == nullptr) {
    IgnoreStatus(FreePoolAndClear(&StandardDefaultsCache));
    IgnoreStatus(FreePoolAndClear(&ManufacturingDefaultsCache));
    return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

// Only questions that keep a value carry defaults. Lock, check and rule
// records share the page but not the question's layout: what would be
// their default width is other data.
bool HoldsValue(const ControlRecord& control) {
  using C = ControlType;
  switch (TypeOf(control)) {
    case C::OneOf:
    case C::CheckBox:
    case C::MarkedCheckBox:
    case C::Numeric:
    case C::OrderedList:
    case C::String:
    case C::Password:
    case C::Date:
    case C::Time:
      return true;
    default:
      return false;
  }
}

// A default never grows a variable of known size past its end.
bool FitsVariable(const ControlRecord& control) {
  const VariableRecord* record = VariableRecordAt(control.VariableIndex);
  if (record == nullptr || record->Size == 0) return true;
  return GetQuestionVarOffset(OpcodeOf(control)) + control.DefaultWidth <= record->Size;
}

bool TakesFormDefault(const ControlRecord& control) {
  if (!HoldsValue(control)) return false;
  const UINT32 index = control.VariableIndex;
  // A question without storage keeps its value to itself; it never
  // reaches a variable, least of all "Setup" at index 0.
  if (index >= VariableCount()) return false;
  if (index == IndexOf(VariableIndex::Language) || index == IndexOf(VariableIndex::BootOrder) ||
      index == IndexOf(VariableIndex::LegacyDevOrder)) {
    return false;
  }
  return control.DefaultWidth != 0 && control.Opcode != 0 && FitsVariable(control);
}

void ApplyControlDefaults(const ControlRecord& control) {
  if (!TakesFormDefault(control)) return;
  const UINTN offset = GetQuestionVarOffset(OpcodeOf(control));
  auto* values = const_cast<UINT8*>(reinterpret_cast<const UINT8*>(&control + 1));
  IgnoreStatus(
      CopyCacheBytes(true, ManufacturingDefaultsCache, control.VariableIndex, offset, control.DefaultWidth, values));
  IgnoreStatus(CopyCacheBytes(true, StandardDefaultsCache, control.VariableIndex, offset, control.DefaultWidth,
                              values + control.DefaultWidth));
}

// The standard default also becomes the value of a variable that no store
// held when its forms appeared.
void ApplyLiveDefault(const ControlRecord& control, const NewVariables& added) {
  const UINT32 index = control.VariableIndex;
  if (!TakesFormDefault(control) || !added.Unstored(index)) return;
  const UINTN offset = GetQuestionVarOffset(OpcodeOf(control));
  auto* standard = const_cast<UINT8*>(reinterpret_cast<const UINT8*>(&control + 1)) + control.DefaultWidth;
  IgnoreStatus(CopyCacheBytes(true, VariableCache, index, offset, control.DefaultWidth, standard));
}

void ApplyFormDefaults() {
  if (SetupData.PageTable == nullptr || SetupData.ControlArea == nullptr) return;
  for (UINT32 p = 0; p < SetupData.PageTable->Count; ++p) {
    PageRecord* page = nullptr;
    if (EFI_ERROR(GetPageRecord(p, &page)) || page->HiiHandle == 0 || page->HiiHandle == kRemovedPageHandle) continue;
    QuestionContextPage = p;
    for (UINT32 k = 0; k < page->ControlCount; ++k) {
      ApplyControlDefaults(*reinterpret_cast<const ControlRecord*>(SetupData.ControlArea + page->ControlOffsets[k]));
    }
  }
}

void ApplyDefaultsImage(const CHAR16* name, VariableCacheEntry* cache) {
  UINTN size = 0;
  PoolPtr<UINT8> image(static_cast<UINT8*>(GetVariableAlloc(name, kDefaultsImageGuid, nullptr, &size)));
  if (!image || size == 0) return;
  NvarStoreDescriptor store{};
  store.Area = ByteSpan(image.Get(), size);
  InitNvarStore(store, 0, 1);
  for (UINT32 i = 0; i < VariableCount(); ++i) LoadNvarDefault(i, store, cache[i]);
}

void EmptyEntry(VariableCacheEntry& entry) {
  IgnoreStatus(FreePoolAndClear(&entry.Buffer));
  entry.Size = 0;
}

void TakeOrderDefault(const CHAR16* name, const EFI_GUID& guid, VariableIndex index) {
  UINTN size = 0;
  auto* value = static_cast<UINT8*>(GetVariableAlloc(name, guid, nullptr, &size));
  if (value == nullptr) return;
  VariableCacheEntry& entry = StandardDefaultsCache[IndexOf(index)];
  if (index == VariableIndex::LegacyDevOrder) {
    PoolPtr<UINT8> defaults(value);
    value = ReorderDefaultLegacyDevOrder(defaults.Get(), size, &size);
    if (value == nullptr) size = 0;
  }
  entry = {value, size};
}

}  // namespace

void LoadNvarDefault(UINT32 index, const NvarStoreDescriptor& store, VariableCacheEntry& entry) {
  const VariableRecord* record = VariableRecordAt(index);
  if (record == nullptr) return;
  CHAR16 name[kVariableNameChars + 1] = {};
  __builtin_memcpy(name, record->Name, sizeof(record->Name));
  UINTN size = 0;
  if (FindNvarVariable(name, &record->Guid, &size, nullptr, store) != EFI_BUFFER_TOO_SMALL) return;
  PoolPtr<UINT8> value(static_cast<UINT8*>(EngineAllocatePool(size)));
  if (!value || EFI_ERROR(FindNvarVariable(name, &record->Guid, &size, value.Get(), store))) return;
  if (index == IndexOf(VariableIndex::Password) && size > kPasswordFieldsBytes && entry.Buffer != nullptr &&
      entry.Size > kPasswordFieldsBytes) {
    __builtin_memcpy(value.Get(), entry.Buffer, kPasswordFieldsBytes);
  }
  if (entry.Buffer == nullptr || entry.Size < size) {
    IgnoreStatus(FreePoolAndClear(&entry.Buffer));
    entry = {value.Release(), size};
    return;
  }
  __builtin_memcpy(entry.Buffer, value.Get(), size);
}

EFI_STATUS ApplyPageControlDefaults(UINT32 pageIndex, const NewVariables& added) {
  QuestionContextPage = pageIndex;
  ControlRecord* control = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(pageIndex, i, &control)); ++i) {
    ApplyControlDefaults(*control);
    ApplyLiveDefault(*control, added);
  }
  return EFI_SUCCESS;
}

EFI_STATUS LoadDefaultImages() {
  const UINT32 count = VariableCount();
  EFI_STATUS status = AllocateDefaultCaches(count);
  if (EFI_ERROR(status)) return status;
  for (UINT32 i = 0; i < count; ++i) {
    VariableCacheEntry& standard = StandardDefaultsCache[i];
    standard.Buffer = ReadVariableFromStore(i, &standard.Size);
    if (!CopyEntry(standard, ManufacturingDefaultsCache[i])) return EFI_OUT_OF_RESOURCES;
  }
  ApplyFormDefaults();
  ApplyDefaultsImage(u"StdDefaults", StandardDefaultsCache);
  ApplyDefaultsImage(u"MfgDefaults", ManufacturingDefaultsCache);
  return EFI_SUCCESS;
}

EFI_STATUS BuildDefaultCaches() {
  const EFI_STATUS status = LoadDefaultImages();
  if (EFI_ERROR(status)) return status;
  const UINT32 count = VariableCount();
  for (VariableIndex order : {VariableIndex::BootOrder, VariableIndex::LegacyDevOrder, VariableIndex::DriverOrder}) {
    if (IndexOf(order) >= count) continue;
    EmptyEntry(StandardDefaultsCache[IndexOf(order)]);
    EmptyEntry(ManufacturingDefaultsCache[IndexOf(order)]);
  }
  EmptyEntry(SetupEntryLanguage);
  SetupEntryLanguage.Buffer = ReadVariableFromStore(IndexOf(VariableIndex::Language), &SetupEntryLanguage.Size);
  if (IndexOf(VariableIndex::BootOrder) < count) {
    TakeOrderDefault(u"DefaultBootOrder", kDefaultBootOrderGuid, VariableIndex::BootOrder);
  }
  if (IndexOf(VariableIndex::DriverOrder) < count) {
    TakeOrderDefault(u"DefaultDriverOrder", kDefaultDriverOrderGuid, VariableIndex::DriverOrder);
  }
  if (IndexOf(VariableIndex::LegacyDevOrder) < count) {
    TakeOrderDefault(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid, VariableIndex::LegacyDevOrder);
  }
  DefaultCachesBuiltHook();
  return status;
}
