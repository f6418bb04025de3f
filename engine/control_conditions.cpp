#include "engine/control_conditions.h"

#include "engine/expression.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/ifr_walk.h"

constinit UINT8 SystemAccessLevel = 0;

namespace {

using enum IfrOpcode;

constexpr UINT8 kFirstPasswordLevel = 1;
constexpr UINT32 kAccessShift = 1;
constexpr UINT32 kAccessGrayedAtFirstPassword = 2;
constexpr UINT32 kAccessHiddenAtFirstPassword = 3;

std::optional<ConditionResult> KindOfCondition(IfrOpcode kind) {
  switch (kind) {
    case SuppressIf:
    case DisableIf:
      return ConditionResult::Hidden;
    case GrayOutIf:
      return ConditionResult::GrayedOut;
    case InconsistentIf:
      return ConditionResult::Inconsistent;
    case NoSubmitIf:
      return ConditionResult::NoSubmit;
    default:
      return std::nullopt;
  }
}

bool IsCheckKind(ConditionResult kind) {
  return kind == ConditionResult::Inconsistent || kind == ConditionResult::NoSubmit;
}

// One condition's expression, evaluated for the control; a failure counts
// as false and tells the walk how far to step instead.
struct Evaluated {
  bool held = false;
  UINTN consumed = 0;
};

Evaluated EvaluateAt(const ControlRecord& control, const UINT8* condition) {
  ControlRecord head = control;
  head.Condition = AddressOf(condition);
  EFI_HII_VALUE value{};
  UINTN consumed = 0;
  if (EFI_ERROR(EvaluateExpression(head, value, consumed)) || consumed == 0) {
    return {false, ConditionLength(condition)};
  }
  const bool held = (value.Type == HiiValueType::Boolean || IsNumberType(value.Type)) && NumberOf(value) != 0;
  return {held, consumed};
}

// The scopes that lie open between the outermost condition and the control.
struct OpenLevels {
  ConditionResult kinds[kMaximumConditionLevels];
  UINTN depth = 0;
  UINTN overflow = 0;  // levels past the limit, closed before the kept ones

  void Open(ConditionResult kind) {
    if (depth < kMaximumConditionLevels) {
      kinds[depth++] = kind;
    } else {
      ++overflow;
    }
  }
  void Close() {
    if (overflow != 0) {
      --overflow;
    } else if (depth != 0) {
      --depth;
    }
  }
  ConditionResult Combined() const {
    ConditionResult result = ConditionResult::Shown;
    for (UINTN i = depth; i-- > 0;) {
      if (result == ConditionResult::Hidden) break;
      if (result == ConditionResult::GrayedOut && kinds[i] == ConditionResult::Shown) continue;
      result = kinds[i];
    }
    return result;
  }
};

// Walks from the outermost condition to the control's own opcode, within
// the outermost condition's scope; every step moves forward.
ConditionResult WalkConditions(const ControlRecord& control, ByteSpan scope) {
  OpenLevels levels;
  const UINT8* own = OpcodeOf(control);
  for (UINTN at = 0; at < scope.size();) {
    auto op = FrontOpcode(scope.subspan(at));
    if (!op || op->data() == own) break;
    const IfrOpcode kind = KindOf(*op);
    if (auto condition = KindOfCondition(kind)) {
      const Evaluated e = EvaluateAt(control, op->data());
      if (HasScope(*op)) levels.Open(e.held ? *condition : ConditionResult::Shown);
      if (e.consumed == 0 || IsCheckKind(*condition)) break;
      at += e.consumed;
    } else if (kind == End) {
      levels.Close();
      at += op->size();
    } else if (kind == Form || kind == FormMap || !HasScope(*op)) {
      at += op->size();
    } else {
      auto whole = LengthWithScope(scope.subspan(at));
      if (!whole) break;
      at += *whole;
    }
  }
  return levels.Combined();
}

ConditionResult FromIfr(const ControlRecord& control) {
  const UINT8* first = ConditionOf(control);
  if (first == nullptr || TypeOf(control) == ControlType::Rule) return ConditionResult::Shown;
  const ByteSpan bytes = PackageBytesFrom(first);
  auto op = FrontOpcode(bytes);
  if (!op) return ConditionResult::Shown;
  auto kind = KindOfCondition(KindOf(*op));
  if (!kind) return ConditionResult::Shown;
  if (EvaluateAt(control, first).held && *kind != ConditionResult::GrayedOut) return *kind;
  auto whole = LengthWithScope(bytes);
  return WalkConditions(control, whole ? bytes.first(*whole) : *op);
}

ConditionResult ApplyAccessAttribute(const ControlRecord& control, ConditionResult result) {
  const UINT32 attribute = (control.Flags & kControlAccessMask) >> kAccessShift;
  if (attribute == 0) return result;
  if (SystemAccessLevel == kFirstPasswordLevel) {
    if (attribute == kAccessGrayedAtFirstPassword) return ConditionResult::GrayedOut;
    if (attribute == kAccessHiddenAtFirstPassword) return ConditionResult::Hidden;
  }
  return ConditionResult::Shown;
}

// A standard-map page's control maps its value through the READ, WRITE
// and default VALUE expressions of its scope each time it is laid out.
void RunStandardMapExpressions(const ControlRecord& control) {
  const ByteSpan bytes = PackageBytesFrom(OpcodeOf(control));
  auto whole = LengthWithScope(bytes);
  if (!whole) return;
  const ByteSpan scope = bytes.first(*whole);
  for (UINTN at = 0; at < scope.size();) {
    auto op = FrontOpcode(scope.subspan(at));
    if (!op) return;
    const IfrOpcode kind = KindOf(*op);
    const UINT8* behind = op->data() + op->size();
    EFI_HII_VALUE value{};
    at += op->size();
    if (at >= scope.size()) return;
    if (kind == Read && !EFI_ERROR(EvaluateStandardMapExpression(behind, control, value)) &&
        value.Type != HiiValueType::MapUndefined) {
      IgnoreStatus(SetQuestionValue(control.QuestionId, control.PageIndex, value));
    } else if (kind == Write) {
      IgnoreStatus(EvaluateStandardMapExpression(behind, control, value));
    } else if (kind == Default) {
      auto next = FrontOpcode(scope.subspan(at));
      if (next && KindOf(*next) == Value && at + next->size() < scope.size()) {
        IgnoreStatus(EvaluateStandardMapExpression(next->data() + next->size(), control, value));
      }
    }
  }
}

}  // namespace

ConditionResult EvaluateControlCondition(const ControlRecord& control) {
  if ((control.Flags & kControlStandardMap) != 0) RunStandardMapExpressions(control);
  return ApplyAccessAttribute(control, FromIfr(control));
}

UINT8 EvaluateOptionSuppressIf(const ControlRecord& control, const UINT8* suppressIf) {
  ControlRecord option{};
  option.HiiHandle = control.HiiHandle;
  option.PageIndex = control.PageIndex;
  option.QuestionId = control.QuestionId;
  option.VariableIndex = control.VariableIndex;
  option.Condition = AddressOf(suppressIf);
  // The option stands right behind the condition's expression.
  option.Opcode = AddressOf(suppressIf + EvaluateAt(option, suppressIf).consumed);
  return EvaluateControlCondition(option) == ConditionResult::Hidden ? 1 : 0;
}
