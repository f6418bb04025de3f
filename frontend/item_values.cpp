// The value that an engine item shows: texts from the control's package,
// variable bytes from the cache, the index of a one-of's current option.
#include <cstring>

#include "engine/control_callbacks.h"
#include "engine/control_conditions.h"
#include "engine/control_values.h"
#include "engine/engine.h"
#include "engine/ifr_access.h"
#include "engine/strings.h"
#include "engine/variables.h"
#include "frontend/engine_items.h"
#include "frontend/readout_buttons.h"
#include "frontend/static_values.h"
#include "platform/bytes.h"
#include "platform/uefi/ifr_opcodes.h"

namespace {

using C = ControlType;

constexpr UINT32 kDeleteBootOptionVariable = 9;
constexpr UINT32 kDeleteDriverOptionVariable = 25;

EFI_HII_HANDLE HandleOf(const ControlRecord& control) { return reinterpret_cast<EFI_HII_HANDLE>(control.HiiHandle); }

ItemValue Bytes(const void* data, UINTN size) {
  ItemValue value{AllocateZeroed<uint8_t>(size), size};
  if (!value.bytes) return {};
  std::memcpy(value.bytes.Get(), data, size);
  return value;
}

EFI_STRING_ID TextTwoOf(const ControlRecord& control) {
  const auto bytes = OpcodeAt(OpcodeOf(control));
  if (!bytes) return 0;
  return ReadAt<EFI_STRING_ID>(*bytes, offsetof(IfrText, TextTwo)).value_or(0);
}

ItemValue PromptValue(const ControlRecord& control) {
  const UINT8* opcode = OpcodeOf(control);
  const EFI_STRING_ID id = TypeOf(control) == C::Subtitle ? GetTitleStringId(opcode) : GetPromptStringId(opcode);
  return HiiText(HandleOf(control), id);
}

// The variable bytes of the question, read through the cache. A text gets
// one more character that stays zero: a string that fills its width is
// stored without an end mark.
ItemValue StoredValue(const ControlRecord& control, bool text) {
  const UINT8* opcode = OpcodeOf(control);
  const UINT16 width = GetQuestionWidth(opcode);
  if (width == 0 || control.VariableIndex == kNoStorageVariable) return {};
  const UINTN size = width + (text ? sizeof(CHAR16) : 0);
  ItemValue value{AllocateZeroed<uint8_t>(size), size};
  if (!value.bytes) return {};
  if (EFI_ERROR(
          GetVariableBytes(control.VariableIndex, GetQuestionVarOffset(opcode), width, value.bytes.Get(), false))) {
    return {};
  }
  return value;
}

ItemValue DateTimeValue(const ControlRecord& control) {
  EFI_TIME time{};
  if (EFI_ERROR(GetDateTimeValue(control, &time))) return {};
  return Bytes(&time, sizeof(time));
}

ItemValue ZeroValue(const ControlRecord& control) {
  const UINT16 width = GetQuestionWidth(OpcodeOf(control));
  if (width == 0) return {};
  return ItemValue{AllocateZeroed<uint8_t>(width), width};
}

ItemValue EngineValue(ItemDescriptor& descriptor) {
  if (IsReadoutButton(descriptor)) return ReadoutButtonValue(descriptor);
  const ControlRecord* control = descriptor.Control();
  if (control == nullptr) return {};
  switch (descriptor.kind) {
    case ItemKind::kRowPrompt:
    case ItemKind::kEngineAlwaysFocused:
      return PromptValue(*control);
    case ItemKind::kRowHelp:
      return HiiText(HandleOf(*control), GetHelpStringId(OpcodeOf(*control)));
    case ItemKind::kRowValue:
      break;
    default:
      return {};
  }
  switch (TypeOf(*control)) {
    case C::Text:
      return HiiText(HandleOf(*control), TextTwoOf(*control));
    case C::Date:
    case C::Time:
      return DateTimeValue(*control);
    case C::OneOf: {
      const auto index = CurrentOptionIndex(descriptor);
      if (!index) return {};
      const UINT64 shown =
          control->VariableIndex == kDeleteBootOptionVariable || control->VariableIndex == kDeleteDriverOptionVariable
              ? 0
              : *index;
      return Bytes(&shown, sizeof(shown));
    }
    case C::CheckBox:
    case C::Numeric:
      return StoredValue(*control, false);
    case C::String:
      return StoredValue(*control, true);
    case C::Password:
      return ZeroValue(*control);
    default:
      return {};
  }
}

}  // namespace

ItemValue HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == 0 || id == kNoStringId) return {};
  PoolPtr<CHAR16> text(GetHiiString(handle, id, nullptr));
  if (!text) return {};
  const UINTN size = (StringLength(text.Get()) + 1) * sizeof(CHAR16);
  return ItemValue{PoolPtr<uint8_t>(reinterpret_cast<uint8_t*>(text.Release())), size};
}

ItemValue GetItemValue(ItemDescriptor& descriptor) {
  return descriptor.origin == ItemOrigin::kEngine ? EngineValue(descriptor) : StaticItemValue(descriptor);
}
