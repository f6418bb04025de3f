#include "engine/ifr_conditions.h"

#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_copies.h"
#include "engine/ifr_walk.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kCloneTailRoom = 40;
constexpr UINTN kEqValueOffset = offsetof(IfrEqIdVal, Value);
constexpr UINTN kEqListFirstValueOffset = sizeof(IfrEqIdValList);

bool IsComparison(IfrOpcode kind) { return kind == EqIdVal || kind == EqIdValList; }

// SUPPRESS_IF or GRAYOUT_IF, at most one NOT, then a comparison.
std::optional<ByteSpan> SimpleComparison(ByteSpan condition) {
  auto head = FrontOpcode(condition);
  if (!head || (KindOf(*head) != SuppressIf && KindOf(*head) != GrayOutIf)) return std::nullopt;
  ByteSpan rest = condition.subspan(head->size());
  auto op = FrontOpcode(rest);
  if (op && KindOf(*op) == Not) {
    rest = rest.subspan(op->size());
    op = FrontOpcode(rest);
  }
  if (!op || !IsComparison(KindOf(*op))) return std::nullopt;
  return op;
}

UINT16 CompareValueOf(ByteSpan op) {
  if (KindOf(op) == EqIdVal) return ReadAt<UINT16>(op, kEqValueOffset).value_or(kNoConditionValue);
  if (KindOf(op) == EqIdValList && ReadAt<UINT16>(op, offsetof(IfrEqIdValList, ListLength)).value_or(0) != 0) {
    return ReadAt<UINT16>(op, kEqListFirstValueOffset).value_or(kNoConditionValue);
  }
  return kNoConditionValue;
}

// The first comparison inside a condition's scope.
std::optional<ByteSpan> FirstComparisonIn(ByteSpan condition) {
  auto length = LengthWithScope(condition);
  if (!length) return std::nullopt;
  for (UINTN offset = 0; offset < *length;) {
    auto op = FrontOpcode(condition.subspan(offset));
    if (!op) return std::nullopt;
    if (IsComparison(KindOf(*op))) return op;
    offset += op->size();
  }
  return std::nullopt;
}

UINT32 VariableOfQuestion(UINT32 pageIndex, UINT64 handle, EFI_QUESTION_ID id, bool& found) {
  ControlRecord* c = nullptr;
  for (UINT32 i = 0; !EFI_ERROR(FindPageControl(pageIndex, i, &c)); ++i) {
    if (c->HiiHandle == handle && c->QuestionId == id && !IsCheckRecord(*c)) {
      found = true;
      return c->VariableIndex;
    }
  }
  return 0;
}

const UINT8* SpecialRowOf(UINT32 variableIndex) {
  if (Forms.variableRecord == nullptr || Forms.specialVariableRow == nullptr) return nullptr;
  const VariableRecord* record = Forms.variableRecord(variableIndex);
  return record ? Forms.specialVariableRow(record->Guid) : nullptr;
}

}  // namespace

UINT16 SuppressIfCompareValueIn(ByteSpan from, const UINT8* position) {
  auto head = FrontOpcode(from);
  if (!head || KindOf(*head) != SuppressIf || position < from.data()) return kNoCompareValue;
  auto length = LengthWithScope(from);
  const UINTN target = static_cast<UINTN>(position - from.data());
  if (!length || target >= *length) return kNoCompareValue;
  UINTN last = 0;
  for (UINTN offset = 0; offset < target;) {
    auto op = FrontOpcode(from.subspan(offset));
    if (!op) return kNoCompareValue;
    if (KindOf(*op) == SuppressIf) last = offset;
    offset += op->size();
  }
  for (UINTN offset = last; offset < *length;) {
    auto op = FrontOpcode(from.subspan(offset));
    if (!op) break;
    if (KindOf(*op) == EqIdVal) return ReadAt<UINT16>(*op, kEqValueOffset).value_or(kNoCompareValue);
    offset += op->size();
  }
  return kNoCompareValue;
}

UINT16 GetSuppressIfCompareValue(const UINT8* condition, const UINT8* position) {
  return SuppressIfCompareValueIn(PackageBytesFrom(condition), position);
}

UINT32 FindConditionVariable(const ControlRecord& control) {
  auto op = SimpleComparison(PackageBytesFrom(ConditionOf(control)));
  if (!op) return 0;
  const EFI_QUESTION_ID id = ReadAt<UINT16>(*op, offsetof(IfrEqIdVal, QuestionId)).value_or(0);
  bool found = false;
  const UINT32 own = VariableOfQuestion(control.PageIndex, control.HiiHandle, id, found);
  if (found) return own;
  PageRecord* page = nullptr;
  for (UINT32 p = 0; !EFI_ERROR(FindPage(p, &page)); ++p) {
    if (p == control.PageIndex || page->HiiHandle != control.HiiHandle) continue;
    const UINT32 index = VariableOfQuestion(p, control.HiiHandle, id, found);
    if (found) return index;
  }
  return 0;
}

const UINT8* FindConditionOpcode(const ControlRecord& control, UINT32* variableIndex, const UINT8** specialRow) {
  ControlRecord current = control;
  // Each step moves the condition forward towards the opcode, so the walk ends.
  while (ConditionOf(current) != nullptr && ConditionOf(current) < OpcodeOf(current)) {
    ByteSpan bytes = PackageBytesFrom(ConditionOf(current));
    auto head = FrontOpcode(bytes);
    if (!head) return nullptr;
    std::optional<ByteSpan> found = head;
    if (KindOf(*head) == SuppressIf || KindOf(*head) == GrayOutIf) found = FirstComparisonIn(bytes);
    if (found) {
      if (const UINT8* row = SpecialRowOf(*variableIndex)) {
        if (specialRow != nullptr) *specialRow = row;  // callers that want only the value pass none
        return found->data();
      }
    }
    const UINTN length = ConditionLength(ConditionOf(current));
    if (length == 0 || ConditionOf(current) + length >= OpcodeOf(current)) return nullptr;
    current.Condition = AddressOf(ConditionOf(current) + length);
    *variableIndex = FindConditionVariable(current);
  }
  return nullptr;
}

UINT16 GetConditionCompareValue(const ControlRecord& control, const UINT8** specialRow) {
  UINT32 variable = FindConditionVariable(control);
  const UINT8* op = FindConditionOpcode(control, &variable, specialRow);
  if (op == nullptr) return kNoConditionValue;
  auto bytes = FrontOpcode(PackageBytesFrom(op));
  return bytes ? CompareValueOf(*bytes) : kNoConditionValue;
}

bool IsListTemplateCondition(const UINT8* condition, ByteSpan within) {
  if (condition == nullptr || condition < within.data() || condition >= within.data() + within.size()) return false;
  auto op = SimpleComparison(within.subspan(static_cast<UINTN>(condition - within.data())));
  return op && CompareValueOf(*op) == kListTemplateValue;
}

UINT8* CloneControlIfr(UINTN extraOptions, ControlRecord& control) {
  const UINT8* opcode = OpcodeOf(control);
  const UINT8* condition = ConditionOf(control);
  if (condition == nullptr || condition > opcode) condition = opcode;
  ByteSpan bytes = PackageBytesFrom(condition);
  const UINTN prefix = static_cast<UINTN>(opcode - condition);
  if (prefix > bytes.size()) return nullptr;
  auto op = FrontOpcode(bytes.subspan(prefix));
  if (!op) return nullptr;
  const UINTN size = extraOptions * kCloneOptionRoom + prefix + op->size() + kCloneTailRoom;
  PoolPtr<UINT8> block = AllocateZeroed<UINT8>(size);
  if (!block) return nullptr;
  __builtin_memcpy(block.Get(), bytes.data(), prefix + op->size());
  if (!RegisterIfrCopy(block.Get(), size)) return nullptr;
  UINT8* copy = block.Release();
  control.Condition = AddressOf(ConditionOf(control) == nullptr ? nullptr : copy);
  control.Opcode = AddressOf(copy + prefix);
  return copy + prefix;
}
