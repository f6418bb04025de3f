#include "engine/expression.h"

#include "engine/expression_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_walk.h"

constinit const UINT8* CurrentCheckOpcode = nullptr;

namespace {

using enum IfrOpcode;

enum class Group : UINT8 { None, Constant, Logic, Arithmetic, Question, String };

struct OpcodeRule {
  Group group = Group::None;
  UINT8 minLength = 0;
};

// Which opcodes belong to an expression, and the length their operands need.
constexpr auto kRules = [] {
  struct Table {
    OpcodeRule rows[256];
  } t{};
  auto set = [&t](IfrOpcode op, Group g, UINT8 length = sizeof(IfrOpHeader)) {
    t.rows[static_cast<UINT8>(op)] = {g, length};
  };
  for (IfrOpcode op : {Version, True, False, Zero, One, Ones, Undefined}) set(op, Group::Constant);
  set(Uint8, Group::Constant, 3);
  set(Uint16, Group::Constant, 4);
  set(Uint32, Group::Constant, 6);
  set(Uint64, Group::Constant, 10);
  for (IfrOpcode op :
       {And, Or, Not, Equal, NotEqual, GreaterThan, GreaterEqual, LessThan, LessEqual, Conditional, ToBoolean, Dup}) {
    set(op, Group::Logic);
  }
  for (IfrOpcode op :
       {BitwiseAnd, BitwiseOr, BitwiseNot, ShiftLeft, ShiftRight, Add, Subtract, Multiply, Divide, Modulo}) {
    set(op, Group::Arithmetic);
  }
  set(EqIdVal, Group::Question, sizeof(IfrEqIdVal));
  set(EqIdId, Group::Question, sizeof(IfrEqIdId));
  set(EqIdValList, Group::Question, sizeof(IfrEqIdValList));
  set(RuleRef, Group::Question, sizeof(IfrRuleRef));
  set(QuestionRef1, Group::Question, sizeof(IfrQuestionRef1));
  for (IfrOpcode op : {QuestionRef2, QuestionRef3, This}) set(op, Group::Question);
  for (IfrOpcode op : {ToLower, ToUpper, Match, Mid, Token, Catenate, Length, StringRef2, ToUint})
    set(op, Group::String);
  set(ToString, Group::String, sizeof(IfrByteOperand));
  set(Find, Group::String, sizeof(IfrByteOperand));
  set(Span, Group::String, sizeof(IfrByteOperand));
  set(StringRef1, Group::String, sizeof(IfrStringRef1));
  return t;
}();

bool IsStartOpcode(IfrOpcode kind) {
  switch (kind) {
    case SuppressIf:
    case NoSubmitIf:
    case InconsistentIf:
    case GrayOutIf:
    case DisableIf:
    case Value:
    case Rule:
      return true;
    default:
      return false;
  }
}

EFI_STATUS Apply(const Evaluation& e, const OpcodeRule& rule, ByteSpan op) {
  if (op.size() < rule.minLength) return EFI_INVALID_PARAMETER;
  switch (rule.group) {
    case Group::Constant:
      return ApplyConstant(op);
    case Group::Logic:
      return ApplyLogic(e, op);
    case Group::Arithmetic:
      return ApplyArithmetic(op);
    case Group::Question:
      return ApplyQuestion(e, op);
    case Group::String:
      return ApplyString(e, op);
    case Group::None:
      break;
  }
  return EFI_INVALID_PARAMETER;
}

// Steps through the expression until its scope closes: at the first opcode
// that belongs to no expression (the first statement of a condition), or
// at the END of a VALUE's or RULE's scope, which counts as consumed.
EFI_STATUS Run(const Evaluation& e, ByteSpan ifr, UINTN scopeBase, UINTN& consumed) {
  while (OpcodeScopeStack.Depth() > scopeBase) {
    auto op = FrontOpcode(ifr.subspan(consumed));
    if (!op) return EFI_INVALID_PARAMETER;
    const OpcodeRule& rule = kRules.rows[(*op)[0]];
    if (rule.group == Group::None) {
      UINT8 closed;
      IgnoreStatus(PopOpcodeScope(closed));
      if (KindOf(*op) == End) consumed += op->size();
      continue;
    }
    if (EFI_STATUS status = Apply(e, rule, *op); EFI_ERROR(status)) return status;
    consumed += op->size();
  }
  return EFI_SUCCESS;
}

EFI_STATUS TakeResult(UINTN valueBase, EFI_HII_VALUE& result) {
  if (EFI_STATUS status = PopExpressionValue(result); EFI_ERROR(status)) return status;
  if (ValueStack.Depth() != valueBase) return EFI_INVALID_PARAMETER;
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS EvaluateAtDepth(const ControlRecord& control, EFI_HII_VALUE& result, UINTN& consumed, UINTN ruleDepth) {
  // A nested evaluation (RULE_REF) works above the operands of the outer one.
  const UINTN valueBase = ruleDepth == 0 ? 0 : ValueStack.Depth();
  ValueStack.TruncateTo(valueBase);
  result = MakeHiiValue(HiiValueType::Undefined);
  consumed = 0;

  const ByteSpan ifr = PackageBytesFrom(ConditionOf(control));
  auto start = FrontOpcode(ifr);
  if (!start) return ConditionOf(control) == nullptr ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  if (!IsStartOpcode(KindOf(*start))) return EFI_SUCCESS;
  if (ruleDepth > kMaxRuleDepth) return EFI_ABORTED;

  const UINTN scopeBase = OpcodeScopeStack.Depth();
  const UINT8* outerCheck = CurrentCheckOpcode;
  EFI_STATUS status = PushOpcodeScope((*start)[0]);
  if (!EFI_ERROR(status)) {
    if (KindOf(*start) == NoSubmitIf || KindOf(*start) == InconsistentIf) CurrentCheckOpcode = start->data();
    consumed = start->size();
    status = Run(Evaluation{control, ruleDepth}, ifr, scopeBase, consumed);
    if (!EFI_ERROR(status)) status = TakeResult(valueBase, result);
  }
  // Whatever happened, the next evaluation finds the stacks as this one did.
  OpcodeScopeStack.TruncateTo(scopeBase);
  ValueStack.TruncateTo(valueBase);
  CurrentCheckOpcode = outerCheck;
  if (EFI_ERROR(status)) result = MakeHiiValue(HiiValueType::Undefined);
  return status;
}

EFI_STATUS EvaluateExpression(const ControlRecord& control, EFI_HII_VALUE& result, UINTN& consumed) {
  return EvaluateAtDepth(control, result, consumed, 0);
}
