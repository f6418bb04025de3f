// The option list of an engine one-of, kept with its value item.
#include <algorithm>
#include <new>

#include "engine/ifr_options.h"
#include "frontend/engine_items.h"

void FreeOptionValueList(OptionValueList* list) { FreePoolBlock(list); }

EFI_STATUS BuildOptionValueList(ItemDescriptor& descriptor) {
  const ControlRecord* control = descriptor.Control();
  if (control == nullptr) return EFI_INVALID_PARAMETER;
  OptionList options;
  const EFI_STATUS status = GetOptionList(*control, options);
  if (EFI_ERROR(status)) {
    FreeOptionList(options);
    return status;
  }
  const UINTN count = std::min<UINTN>(options.count, UINT16{0xFFFF});
  auto* block = static_cast<uint8_t*>(AllocatePoolBlock(sizeof(OptionValueList) + count * sizeof(OptionValueEntry)));
  if (block == nullptr) {
    FreeOptionList(options);
    return EFI_OUT_OF_RESOURCES;
  }
  // A one-of's strings are in its own package; only the check box's two
  // texts come with a handle of their own.
  const EFI_HII_HANDLE handle =
      options.handle != nullptr ? options.handle : reinterpret_cast<EFI_HII_HANDLE>(control->HiiHandle);
  auto* list = new (block) OptionValueList{static_cast<UINT16>(count), handle};
  for (UINTN i = 0; i < count; ++i) {
    new (&list->Entries()[i]) OptionValueEntry{options.strings[i], options.values[i]};
  }
  FreeOptionList(options);
  FreeOptionValueList(descriptor.options);
  descriptor.options = list;
  return EFI_SUCCESS;
}
