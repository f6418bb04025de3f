// The options of the choice controls: loading them, finding the stored one,
// repairing an unmatched value, the order steps, and storing a choice.
#include <algorithm>

#include "engine/boot_upcalls.h"
#include "engine/control_callbacks.h"
#include "engine/ifr_access.h"
#include "engine/ifr_options.h"
#include "engine/memory.h"
#include "engine/setup_data.h"
#include "engine/variables.h"
#include "textui/boot_upcalls.h"
#include "textui/browser/choice_controls.h"

namespace {

constexpr UINTN kValueBufferBytes = 16;
constexpr UINTN kOrderEntryBytes = sizeof(UINT16);
constexpr UINTN kMaxContainersOffset = 13;
constexpr UINT8 kOrderedListOpcode = 0x23;

UINT32 VariableOf(const PopupSelectControl& control) { return control.Record.VariableIndex; }
bool IsVariable(const PopupSelectControl& control, VariableIndex index) {
  return VariableOf(control) == IndexOf(index);
}
bool IsOrderVariable(const PopupSelectControl& control) {
  return IsVariable(control, VariableIndex::BootOrder) || IsVariable(control, VariableIndex::DriverOrder);
}

UINT16 OffsetOf(const PopupSelectControl& control) { return GetQuestionVarOffset(OpcodeOf(control.Record)); }
UINT16 WidthOf(const PopupSelectControl& control) { return GetQuestionWidth(OpcodeOf(control.Record)); }

std::optional<UINT64> StoredValue(const PopupSelectControl& control, bool defaults) {
  UINT8 buffer[kValueBufferBytes] = {};
  const UINT16 width = std::min<UINT16>(WidthOf(control), kValueBufferBytes);
  if (width == 0 || EFI_ERROR(GetVariableBytes(VariableOf(control), OffsetOf(control), width, buffer, defaults))) {
    return std::nullopt;
  }
  UINT64 value = 0;
  __builtin_memcpy(&value, buffer, sizeof(value));
  return value;
}

std::optional<UINT16> IndexOfValue(const PopupSelectControl& control, UINT64 value) {
  for (UINT16 i = 0; i < control.OptionCount; ++i) {
    if (control.Options[i].Value == value) return i;
  }
  return std::nullopt;
}

// Writes the current option's value with the question's whole width.
bool WriteCurrent(const PopupSelectControl& control) {
  const UINT64 value = control.Options[control.Current].Value;
  const UINT16 width = std::min<UINT16>(WidthOf(control), sizeof(value));
  return !EFI_ERROR(SetVariableBytes(VariableOf(control), OffsetOf(control), width, &value));
}

UINT16 SmallestOption(const PopupSelectControl& control) {
  UINT16 smallest = 0;
  for (UINT16 i = 1; i < control.OptionCount; ++i) {
    if (control.Options[i].Value < control.Options[smallest].Value) smallest = i;
  }
  return smallest;
}

UINT8 ElementWidth(const PopupSelectControl& control) {
  UINT8 type = 0;
  UINT8 width = 1;
  GetFirstOptionType(control.Record, &type, &width);
  return width;
}

UINT8 MaxContainers(const PopupSelectControl& control) {
  auto bytes = OpcodeAt(OpcodeOf(control.Record));
  if (!bytes || (*bytes)[0] != kOrderedListOpcode || bytes->size() <= kMaxContainersOffset) return 0;
  return (*bytes)[kMaxContainersOffset];
}

std::optional<UINT16> OrderNeighbour(const PopupSelectControl& control, bool up) {
  UINTN size = 0;
  auto* copy = reinterpret_cast<UINT16*>(GetCachedVariableCopy(VariableOf(control), &size));
  if (copy == nullptr) return std::nullopt;
  const bool boot = IsVariable(control, VariableIndex::BootOrder);
  const UINT16 marker = boot ? BootDisabledMarker() : DriverDisabledMarker();
  const UINTN entries = size / kOrderEntryBytes;
  const UINTN position = OffsetOf(control) / kOrderEntryBytes;
  const UINTN options = boot ? BootOptionCount() : DriverOptionCount();
  std::optional<UINT16> value;
  if (position < entries && copy[position] != marker) {
    if (up) {
      value = copy[position == 0 ? 0 : position - 1];
    } else if (position + 1 < std::min(entries, options) && copy[position + 1] != marker) {
      value = copy[position + 1];
    }
  }
  IgnoreStatus(FreePoolAndClear(&copy));
  return value;
}

}  // namespace

EFI_STATUS LoadOptions(PopupSelectControl& control) {
  OptionList list;
  const EFI_STATUS status = GetOptionList(control.Record, list);
  if (EFI_ERROR(status)) {
    FreeOptionList(list);
    return status;
  }
  auto* options =
      static_cast<ChoiceOption*>(EngineAllocateZeroPool(std::max<UINTN>(list.count, 1) * sizeof(ChoiceOption)));
  if (options == nullptr) {
    FreeOptionList(list);
    return EFI_OUT_OF_RESOURCES;
  }
  for (UINTN i = 0; i < list.count; ++i) options[i] = {list.strings[i], list.values[i]};
  IgnoreStatus(FreePoolAndClear(&control.Options));
  control.Options = options;
  control.OptionCount = static_cast<UINT16>(list.count);
  // Only a checkbox's options name a package list: the engine's.
  control.OptionsHandle =
      list.handle != nullptr ? list.handle : reinterpret_cast<EFI_HII_HANDLE>(control.Record.HiiHandle);
  if (control.Current >= control.OptionCount) control.Current = 0;
  FreeOptionList(list);
  return EFI_SUCCESS;
}

void SyncSelectedOption(PopupSelectControl& control) {
  control.Current = 0;
  if (auto stored = StoredValue(control, false)) {
    if (auto index = IndexOfValue(control, *stored)) {
      control.Current = *index;
      return;
    }
  }
  // An order's entries are not options to repair; a question without
  // options has nothing to repair with.
  if (IsOrderVariable(control) || control.OptionCount == 0) return;
  if (GetControlValueWidth(control.Record) != 0) {
    if (auto fallback = StoredValue(control, true)) {
      if (auto index = IndexOfValue(control, *fallback)) {
        control.Current = *index;
        if (WriteCurrent(control)) return;
      }
    }
  }
  control.Current = SmallestOption(control);
  static_cast<void>(WriteCurrent(control));
}

void FindSelectedOption(PopupSelectControl& control) {
  control.Current = 0;
  if (auto stored = StoredValue(control, false)) control.Current = IndexOfValue(control, *stored).value_or(0);
}

void StepOrderListEntry(PopupSelectControl& control, bool up) {
  std::optional<UINT16> value;
  if (IsOrderVariable(control) && VariableOf(control) < VariableCount()) {
    value = OrderNeighbour(control, up);
  } else if (IsVariable(control, VariableIndex::LegacyDevOrder)) {
    UINT16 neighbour = 0;
    if (!EFI_ERROR(GetLegacyOrderNeighbour(control.Record, up, &neighbour))) value = neighbour;
  }
  // The variable cache turns a write into an order into a swap.
  if (value) static_cast<void>(RunStoreCallback(control, OffsetOf(control), kOrderEntryBytes, &*value));
}

PopupSelectControl* StoreSelectedOption(PopupSelectControl& control) {
  if (control.OptionCount == 0) return &control;
  const ControlRecord record = control.Record;
  SaveControlOldValue(&record);
  static_cast<void>(
      RunStoreCallback(control, OffsetOf(control), WidthOf(control), &control.Options[control.Current].Value));
  if (!IsInteractive(control)) return &control;
  return static_cast<PopupSelectControl*>(NotifyDriverAndFindAgain(control, nullptr));
}

void SyncOrderedListFromValue(PopupSelectControl& control) {
  const UINT8 element = ElementWidth(control);
  const UINTN bytes = UINTN{MaxContainers(control)} * element;
  if (bytes == 0) return;
  auto* stored = static_cast<UINT8*>(EngineAllocateZeroPool(bytes));
  if (stored == nullptr) return;
  if (!EFI_ERROR(GetVariableBytes(VariableOf(control), OffsetOf(control), bytes, stored, false))) {
    const UINTN positions = std::min<UINTN>(control.OptionCount, MaxContainers(control));
    for (UINTN k = 0; k + 1 < positions; ++k) {
      UINT64 wanted = 0;
      __builtin_memcpy(&wanted, stored + k * element, element);
      for (UINTN j = k + 1; j < control.OptionCount; ++j) {
        UINT64 value = 0;
        __builtin_memcpy(&value, &control.Options[j].Value, element);
        if (value != wanted) continue;
        std::swap(control.Options[k], control.Options[j]);
        break;
      }
    }
  }
  IgnoreStatus(FreePoolAndClear(&stored));
}

void StoreOrderedList(PopupSelectControl& control) {
  if (control.Callback == nullptr) return;
  const bool orders =
      IsVariable(control, VariableIndex::BootOrder) || IsVariable(control, VariableIndex::LegacyDevOrder);
  const UINT8 element = orders ? kOrderEntryBytes : ElementWidth(control);
  const UINTN count = control.OptionCount;
  // A list stores its containers' width; entries beyond them are cut off,
  // missing ones are zero.
  const UINTN width = orders ? count * element : UINTN{MaxContainers(control)} * element;
  auto* value = static_cast<UINT8*>(EngineAllocateZeroPool(std::max<UINTN>(std::max(width, count * element), 1)));
  if (value == nullptr) return;
  for (UINTN i = 0; i < count; ++i) __builtin_memcpy(value + i * element, &control.Options[i].Value, element);
  const ControlRecord record = control.Record;
  SaveControlOldValue(&record);
  static_cast<void>(RunStoreCallback(control, OffsetOf(control), static_cast<UINT32>(width), value));
  IgnoreStatus(FreePoolAndClear(&value));
  if (IsInteractive(control)) static_cast<void>(NotifyDriverAndFindAgain(control, nullptr));
}
