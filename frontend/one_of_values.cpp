// The current option of an engine one-of, with the repair of a stored value
// that none of its options has.
#include <algorithm>
#include <optional>

#include "engine/control_conditions.h"
#include "engine/ifr_access.h"
#include "engine/variables.h"
#include "frontend/engine_items.h"

namespace {

constexpr UINTN kMaximumOneOfWidth = sizeof(UINT64);

UINT64 WidthMask(UINTN width) { return width >= sizeof(UINT64) ? ~UINT64{0} : (UINT64{1} << (8 * width)) - 1; }

std::optional<UINTN> IndexOfValue(std::span<const OptionValueEntry> entries, UINT64 value, UINTN width) {
  for (UINTN i = 0; i < entries.size(); ++i) {
    if ((entries[i].value & WidthMask(width)) == (value & WidthMask(width))) return i;
  }
  return std::nullopt;
}

UINTN IndexOfSmallest(std::span<const OptionValueEntry> entries) {
  UINTN smallest = 0;
  for (UINTN i = 1; i < entries.size(); ++i) {
    if (entries[i].value < entries[smallest].value) smallest = i;
  }
  return smallest;
}

struct OneOfStorage {
  UINT32 variable;
  UINT16 offset;
  UINT16 width;
};

std::optional<UINTN> RepairWithDefault(const OneOfStorage& storage, std::span<const OptionValueEntry> entries) {
  UINT64 standard = 0;
  if (EFI_ERROR(GetVariableBytes(storage.variable, storage.offset, storage.width, &standard, true)))
    return std::nullopt;
  const auto index = IndexOfValue(entries, standard, storage.width);
  if (!index) return std::nullopt;
  // The whole width: two bytes of a wider default would leave the old high
  // bytes and store a value that no option has.
  if (EFI_ERROR(SetVariableBytes(storage.variable, storage.offset, storage.width, &standard))) return std::nullopt;
  return index;
}

UINTN RepairWithSmallest(const OneOfStorage& storage, std::span<const OptionValueEntry> entries) {
  const UINTN index = IndexOfSmallest(entries);
  const UINT64 smallest = entries[index].value;
  IgnoreStatus(SetVariableBytes(storage.variable, storage.offset, storage.width, &smallest));
  return index;
}

bool IsOrderList(UINT32 variable) {
  return variable == IndexOf(VariableIndex::BootOrder) || variable == IndexOf(VariableIndex::DriverOrder);
}

}  // namespace

std::optional<UINT64> CurrentOptionIndex(ItemDescriptor& descriptor) {
  const ControlRecord* control = descriptor.Control();
  if (control == nullptr || EvaluateControlCondition(*control) == ConditionResult::Hidden) return std::nullopt;
  if (EFI_ERROR(BuildOptionValueList(descriptor)) || descriptor.options == nullptr) return std::nullopt;
  const std::span<const OptionValueEntry> entries = descriptor.options->Entries();
  const UINT8* opcode = OpcodeOf(*control);
  const OneOfStorage storage{control->VariableIndex, GetQuestionVarOffset(opcode),
                             std::min<UINT16>(GetQuestionWidth(opcode), kMaximumOneOfWidth)};
  if (entries.empty() || storage.variable == kNoStorageVariable || storage.width == 0) return 0;
  UINT64 current = 0;
  if (EFI_ERROR(GetVariableBytes(storage.variable, storage.offset, storage.width, &current, false))) return 0;
  if (const auto index = IndexOfValue(entries, current, storage.width)) return index;
  if (IsOrderList(storage.variable)) return 0;
  if (const auto index = RepairWithDefault(storage, entries)) return index;
  return RepairWithSmallest(storage, entries);
}
