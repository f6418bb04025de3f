// A control's cached value refreshed from its store, as a refresh event
// asks: a store that changed under setup gives its bytes to the cache; an
// unchanged one lets an interactive control's driver answer again.
#include <algorithm>

#include "engine/control_callbacks.h"
#include "engine/control_values.h"
#include "engine/firmware_services.h"
#include "engine/hii_varstore.h"
#include "engine/ifr_access.h"
#include "engine/ifr_options.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "platform/owned.h"

namespace {

constexpr UINT32 kDefaultVariableAttributes = 7;  // non-volatile, boot-service and runtime access

// The question's bytes as the store holds them; nothing when the store
// cannot be read or does not reach that far.
PoolPtr<UINT8> ReadStoredQuestion(UINT32 index, UINTN offset, UINTN width) {
  VariableRecord* record = VariableRecordAt(index);
  if (record == nullptr || width == 0 || (record->StoreFlags & kVariableCacheOnly) != 0) return {};
  if (!IsNvramVariable(index, *record)) {
    if (offset + width > record->Size) return {};
    UINT8* bytes = nullptr;
    if (EFI_ERROR(ReadHiiVarStore(*record, &bytes, offset, width))) return {};
    return PoolPtr<UINT8>(bytes);
  }
  if (record->Attributes == 0) record->Attributes = kDefaultVariableAttributes;
  CHAR16 name[kVariableNameChars + 1] = {};
  __builtin_memcpy(name, record->Name, sizeof(record->Name));
  UINTN size = 0;
  PoolPtr<UINT8> value(static_cast<UINT8*>(GetVariableAlloc(name, record->Guid, &record->Attributes, &size)));
  if (!value || size < offset + width) return {};
  PoolPtr<UINT8> bytes = AllocateZeroed<UINT8>(width);
  if (bytes) __builtin_memcpy(bytes.Get(), value.Get() + offset, width);
  return bytes;
}

bool RefreshesFromStore(const ControlRecord& control) {
  switch (TypeOf(control)) {
    case ControlType::OneOf:
    case ControlType::CheckBox:
    case ControlType::Numeric:
    case ControlType::Password:
    case ControlType::OrderedList:
    case ControlType::String:
      return true;
    case ControlType::Date:
    case ControlType::Time:
      return DateTimeStorageOf(control) == DateTimeStorage::VarStore;
    default:
      return false;
  }
}

bool KeptOutsideTheStores(const ControlRecord& control) {
  const ControlType type = TypeOf(control);
  return (type == ControlType::Date || type == ControlType::Time) &&
         DateTimeStorageOf(control) != DateTimeStorage::VarStore;
}

}  // namespace

EFI_STATUS CommitControlValue(const ControlRecord& control) {
  QuestionContextPage = control.PageIndex;
  const UINTN offset = GetQuestionVarOffset(OpcodeOf(control));
  const UINTN width = TypeOf(control) == ControlType::OrderedList ? GetQuestionValueWidth(control)
                                                                  : GetQuestionWidth(OpcodeOf(control));
  PoolPtr<UINT8> stored = ReadStoredQuestion(control.VariableIndex, offset, width);
  if (!stored || KeptOutsideTheStores(control)) return EFI_SUCCESS;
  if (!RefreshesFromStore(control) || control.StorageWidth < width) return EFI_UNSUPPORTED;
  PoolPtr<UINT8> cached = AllocateZeroed<UINT8>(width);
  if (!cached) return EFI_OUT_OF_RESOURCES;
  IgnoreStatus(GetVariableBytes(control.VariableIndex, offset, width, cached.Get(), false));
  if (__builtin_memcmp(stored.Get(), cached.Get(), width) != 0) {
    return CopyCacheBytes(true, VariableCache, control.VariableIndex, offset, width, stored.Get());
  }
  if ((control.Flags & kControlInteractive) != 0) {
    IgnoreStatus(InvokeControlCallback(control, control.QuestionId, nullptr, kCallbackRetrieve));
  }
  return EFI_SUCCESS;
}
