// Special controls: the exit actions that the exit page's rows name.
#include "frontend/special_actions.h"

#include <cstring>

#include "engine/ifr_conditions.h"
#include "frontend/exit_actions.h"

namespace {

// Where a special-variable row of the setup data keeps its flags and the
// kind of its action.
constexpr UINTN kRowFlagsOffset = 96;
constexpr UINTN kRowKindOffset = 100;
constexpr UINT32 kSpecialFlag = 0x01;
constexpr UINT32 kExitActionKind = 2;

UINT32 RowWord(const UINT8* row, UINTN offset) {
  UINT32 word = 0;
  std::memcpy(&word, row + offset, sizeof word);
  return word;
}

}  // namespace

bool RunSpecialControlAction(const ControlRecord& control) {
  const UINT8* row = nullptr;
  const UINT16 value = GetConditionCompareValue(control, &row);
  if (value == kNoConditionValue || row == nullptr) return false;
  if ((RowWord(row, kRowFlagsOffset) & kSpecialFlag) == 0) return false;
  if (RowWord(row, kRowKindOffset) != kExitActionKind) return false;
  return RunExitAction(value);
}
