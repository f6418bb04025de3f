// The byte access of every control to the cached variables, with the
// conversions between a control's value and the stored form.
#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/boot_upcalls.h"
#include "engine/hooks.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "platform/owned.h"

namespace {

// A value in the form that the store holds, owned when a conversion made it.
struct StoredForm {
  const void* bytes = nullptr;
  UINTN offset = 0;
  UINTN width = 0;
  PoolPtr<UINT8> converted;
};

bool RaisesChangedHook(UINT32 index) {
  const bool quiet = index == 4 || (index >= 9 && index <= 15) || (index >= 17 && index <= 20) || index == 22 ||
                     (index >= 24 && index <= 30);
  return !quiet;
}

EFI_STATUS LoadEntry(VariableCacheEntry& entry, UINT32 index) {
  if (entry.Size != 0 && entry.Buffer != nullptr) return EFI_SUCCESS;
  UINTN size = 0;
  UINT8* loaded = ReadVariableFromStore(index, &size);
  if (loaded == nullptr) return EFI_INVALID_PARAMETER;
  IgnoreStatus(FreePoolAndClear(&entry.Buffer));
  entry = {loaded, size};
  return EFI_SUCCESS;
}

EFI_STATUS GrowEntry(VariableCacheEntry& entry, UINTN size) {
  if (entry.Size >= size) return EFI_SUCCESS;
  void* grown = ReallocateBuffer(entry.Buffer, entry.Size, size);
  if (grown == nullptr) return EFI_INVALID_PARAMETER;
  entry = {static_cast<UINT8*>(grown), size};
  return EFI_SUCCESS;
}

std::string_view StoredLanguageCode(const VariableCacheEntry& entry) {
  if (entry.Buffer == nullptr) return {};
  const std::string_view code(reinterpret_cast<const char*>(entry.Buffer), entry.Size);
  return code.substr(0, code.find('\0'));
}

// The language code is stored; the control sees its position in the list.
void LanguagePosition(const VariableCacheEntry& entry, UINTN width, void* out) {
  const std::string_view code = StoredLanguageCode(entry);
  const auto languages = Languages.View();
  for (UINTN i = 0; i < languages.size(); ++i) {
    if (languages[i].AsciiCode == nullptr || code != std::string_view(languages[i].AsciiCode)) continue;
    const UINT16 position = static_cast<UINT16>(i);
    __builtin_memset(out, 0, width);
    __builtin_memcpy(out, &position, std::min<UINTN>(width, sizeof(position)));
    return;
  }
}

EFI_STATUS LanguageCodeAt(const void* value, UINTN width, StoredForm& form) {
  UINT16 position = 0;
  __builtin_memcpy(&position, value, std::min<UINTN>(width, sizeof(position)));
  const auto languages = Languages.View();
  if (position >= languages.size() || languages[position].AsciiCode == nullptr) return EFI_INVALID_PARAMETER;
  const char* code = languages[position].AsciiCode;
  form.bytes = code;
  form.offset = 0;
  form.width = AsciiStringLength(code) + 1;
  return EFI_SUCCESS;
}

EFI_STATUS OrderEdit(UINT8* (*convert)(const void*, UINTN*, UINTN*), UINT16 options, StoredForm& form) {
  UINTN size = static_cast<UINTN>(options) * sizeof(UINT16);
  UINTN offset = form.offset;
  PoolPtr<UINT8> order(convert(form.bytes, &offset, &size));
  if (!order) return EFI_OUT_OF_RESOURCES;
  form.bytes = order.Get();
  form.offset = offset;
  form.width = size;
  form.converted = std::move(order);
  return EFI_SUCCESS;
}

EFI_STATUS ConvertToStoredForm(UINT32 index, StoredForm& form) {
  switch (static_cast<VariableIndex>(index)) {
    case VariableIndex::Language:
      return LanguageCodeAt(form.bytes, form.width, form);
    case VariableIndex::BootOrder:
      return OrderEdit(SetBootOrderEntry, BootOptionCount(), form);
    case VariableIndex::DriverOrder:
      return OrderEdit(SetDriverOrderEntry, DriverOptionCount(), form);
    case VariableIndex::LegacyDevOrder: {
      UINT8* order = nullptr;
      UINTN offset = form.offset;
      UINTN size = form.width;
      const EFI_STATUS status = SetLegacyDevOrderEntry(form.bytes, &offset, &size, &order);
      if (EFI_ERROR(status)) return status;
      form.bytes = order;
      form.offset = offset;
      form.width = size;
      form.converted.Reset(order);
      return EFI_SUCCESS;
    }
    default:
      return EFI_SUCCESS;
  }
}

EFI_STATUS WriteConverted(UINT32 index, UINTN offset, UINTN width, const void* buffer, StoredForm& form) {
  if (buffer == nullptr || width == 0) return EFI_INVALID_PARAMETER;
  form.bytes = buffer;
  form.offset = offset;
  form.width = width;
  const EFI_STATUS status = ConvertToStoredForm(index, form);
  if (EFI_ERROR(status)) return status;
  return CopyCacheBytes(true, VariableCache, index, form.offset, form.width, const_cast<void*>(form.bytes));
}

}  // namespace

EFI_STATUS CopyCacheBytes(bool write, VariableCacheEntry* cache, UINT32 index, UINTN offset, UINTN width,
                          void* buffer) {
  if (cache == nullptr || index >= VariableCount() || buffer == nullptr || width == 0) return EFI_INVALID_PARAMETER;
  if (offset > ~UINTN{0} - width) return EFI_INVALID_PARAMETER;
  VariableCacheEntry& entry = cache[index];
  if (write && entry.Buffer == nullptr) {
    entry.Buffer = static_cast<UINT8*>(EngineAllocateZeroPool(offset + width));
    if (entry.Buffer == nullptr) return EFI_INVALID_PARAMETER;
    entry.Size = offset + width;
  }
  EFI_STATUS status = LoadEntry(entry, index);
  if (EFI_ERROR(status)) return status;
  if (write) {
    status = GrowEntry(entry, offset + width);
    if (EFI_ERROR(status)) return status;
    __builtin_memcpy(entry.Buffer + offset, buffer, width);
    return EFI_SUCCESS;
  }
  __builtin_memset(buffer, 0, width);
  if (offset < entry.Size) __builtin_memcpy(buffer, entry.Buffer + offset, std::min(width, entry.Size - offset));
  return EFI_SUCCESS;
}

EFI_STATUS GetVariableBytes(UINT32 index, UINTN offset, UINTN width, void* out, bool useDefaults) {
  VariableCacheEntry* cache = (useDefaults || VariableCache == nullptr) ? StandardDefaultsCache : VariableCache;
  const EFI_STATUS status = CopyCacheBytes(false, cache, index, offset, width, out);
  if (EFI_ERROR(status)) return status;
  if (index == IndexOf(VariableIndex::Language)) LanguagePosition(cache[index], width, out);
  return EFI_SUCCESS;
}

EFI_STATUS SetCachedBytesNoNotify(UINT32 index, UINTN offset, UINTN width, const void* buffer) {
  StoredForm form;
  return WriteConverted(index, offset, width, buffer, form);
}

EFI_STATUS SetVariableBytes(UINT32 index, UINTN offset, UINTN width, const void* buffer) {
  StoredForm form;
  EFI_STATUS status = WriteConverted(index, offset, width, buffer, form);
  if (!EFI_ERROR(status) && index == IndexOf(VariableIndex::Language)) {
    // A language takes effect at once, not at the next save.
    status = WriteVariableToStore(index, static_cast<const UINT8*>(form.bytes), form.width);
  }
  if (!EFI_ERROR(status) && RaisesChangedHook(index)) {
    ControlValueChangedHook();
    Changes.ValueEditedFlag = 1;
  }
  return status;
}
