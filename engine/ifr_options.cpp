#include "engine/ifr_options.h"

#include "engine/control_conditions.h"
#include "engine/engine.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kOptionGrowth = 10;
constexpr UINTN kCheckBoxOptions = 2;

template <typename T>
bool Grow(T*& array, UINTN count, UINTN capacity) {
  PoolPtr<T> grown = AllocateZeroed<T>(capacity);
  if (!grown) return false;
  if (count != 0) __builtin_memcpy(grown.Get(), array, count * sizeof(T));
  FreePoolBlock(array);
  array = grown.Release();
  return true;
}

UINT64 OptionValue(ByteSpan op) {
  const UINT8 type = ReadAt<UINT8>(op, offsetof(IfrOneOfOption, Type)).value_or(0);
  switch (static_cast<IfrValueType>(type)) {
    case IfrValueType::Uint16:
      return ReadAt<UINT16>(op, kOptionValueOffset).value_or(0);
    case IfrValueType::Uint32:
      return ReadAt<UINT32>(op, kOptionValueOffset).value_or(0);
    case IfrValueType::Uint64:
      return ReadAt<UINT64>(op, kOptionValueOffset).value_or(0);
    default:
      return ReadAt<UINT8>(op, kOptionValueOffset).value_or(0);
  }
}

// Calls `visit` for each option of the question's scope that is shown;
// `visit` returns false to stop.
template <typename Visit>
void ForEachShownOption(const ControlRecord& control, Visit visit) {
  ByteSpan bytes = PackageBytesFrom(OpcodeOf(control));
  auto length = LengthWithScope(bytes);
  if (!length) return;
  ByteSpan scope = bytes.first(*length);
  UINTN depth = 0;
  UINTN suppressDepth = 0;  // the depth at which the followed SUPPRESS_IF opened
  const UINT8* suppress = nullptr;
  bool suppressed = false;
  for (UINTN offset = 0; offset < scope.size();) {
    auto op = FrontOpcode(scope.subspan(offset));
    if (!op) return;
    offset += op->size();
    if (KindOf(*op) == SuppressIf && suppress == nullptr) {
      suppress = op->data();
      suppressDepth = depth + 1;
      suppressed = EvaluateOptionSuppressIf(control, suppress) == 1;
    } else if (KindOf(*op) == OneOfOption && !(suppress != nullptr && suppressed)) {
      if (!visit(*op)) return;
    }
    if (HasScope(*op)) {
      ++depth;
    } else if (KindOf(*op) == End && depth != 0) {
      if (depth == suppressDepth) suppress = nullptr;
      --depth;
    }
  }
}

bool IsCheckBox(const ControlRecord& control) {
  auto op = FrontOpcode(PackageBytesFrom(OpcodeOf(control)));
  return op && KindOf(*op) == CheckBox;
}

}  // namespace

void FreeOptionList(OptionList& list) {
  FreePoolBlock(list.strings);
  FreePoolBlock(list.values);
  list.strings = nullptr;
  list.values = nullptr;
  list.count = 0;
}

EFI_STATUS CollectOptions(const ControlRecord& control, OptionList& list, UINTN& capacity) {
  EFI_STATUS status = EFI_SUCCESS;
  ForEachShownOption(control, [&](ByteSpan op) {
    if (list.count == capacity) {
      if (!Grow(list.strings, list.count, capacity + kOptionGrowth) ||
          !Grow(list.values, list.count, capacity + kOptionGrowth)) {
        status = EFI_OUT_OF_RESOURCES;
        return false;
      }
      capacity += kOptionGrowth;
    }
    list.strings[list.count] = ReadAt<UINT16>(op, offsetof(IfrOneOfOption, Option)).value_or(0);
    list.values[list.count] = OptionValue(op);
    ++list.count;
    return true;
  });
  return status;
}

EFI_STATUS GetOptionList(const ControlRecord& control, OptionList& list) {
  FreeOptionList(list);
  const bool checkBox = IsCheckBox(control);
  UINTN capacity = checkBox ? kCheckBoxOptions : kOptionGrowth;
  list.strings = AllocateZeroed<EFI_STRING_ID>(capacity).Release();
  if (list.strings == nullptr) return EFI_OUT_OF_RESOURCES;
  list.values = AllocateZeroed<UINT64>(capacity).Release();
  if (list.values == nullptr) {
    FreeOptionList(list);
    return EFI_OUT_OF_RESOURCES;
  }
  EFI_STATUS status = EFI_SUCCESS;
  if (checkBox) {
    list.strings[0] = kEngineDisabledString;
    list.strings[1] = kEngineEnabledString;
    list.values[0] = 0;
    list.values[1] = 1;
    list.count = kCheckBoxOptions;
    list.handle = EngineHiiHandle;
  } else {
    status = CollectOptions(control, list, capacity);
  }
  auto op = FrontOpcode(PackageBytesFrom(OpcodeOf(control)));
  if (op && (ReadAt<UINT8>(*op, kIfrQuestionFlagsOffset).value_or(0) & kQuestionCallback) != 0) {
    list.interactive = 1;
    list.questionId = ReadAt<UINT16>(*op, kIfrQuestionIdOffset).value_or(0);
  }
  return status;
}

void GetFirstOptionType(const ControlRecord& control, UINT8* type, UINT8* width) {
  ForEachShownOption(control, [&](ByteSpan op) {
    const UINT8 t = ReadAt<UINT8>(op, offsetof(IfrOneOfOption, Type)).value_or(0);
    const UINT8 sized = t <= static_cast<UINT8>(IfrValueType::Uint64) ? t : 0;
    *type = sized;
    *width = static_cast<UINT8>(1u << sized);
    return false;
  });
}

UINTN GetQuestionValueWidth(const ControlRecord& control) {
  auto op = OpcodeAt(OpcodeOf(control));
  if (!op) return 0;
  if (KindOf(*op) != OrderedList) return GetQuestionWidth(op->data());
  UINT8 type = 0, optionWidth = 0;
  GetFirstOptionType(control, &type, &optionWidth);
  return UINTN{optionWidth} * ReadAt<UINT8>(*op, offsetof(IfrOrderedList, MaxContainers)).value_or(0);
}
