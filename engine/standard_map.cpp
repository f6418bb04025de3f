// The small evaluator of pages built from a standard-method FORM_MAP: the
// READ, WRITE and default VALUE expressions of their controls, which map
// between a question's value and its storage.
#include <algorithm>

#include "engine/control_conditions.h"
#include "engine/expression.h"
#include "engine/expression_internal.h"
#include "engine/forms_sources.h"
#include "engine/ifr_access.h"
#include "engine/variables.h"

namespace {

using enum IfrOpcode;

constexpr UINTN kMaxValueBytes = 8;
// The map's scope may not nest deeper than the IFR can mean it.
constexpr UINTN kMaximumMapDepth = 64;

// A type without a fixed width takes the widest number.
UINTN WidthOfType(UINT8 type) {
  const UINTN width = IfrValueWidth(static_cast<IfrValueType>(type));
  return width == 0 ? kMaxValueBytes : width;
}

bool IsConstant(IfrOpcode kind) { return kind >= Uint8 && kind <= Uint64; }

EFI_HII_VALUE ConstantOf(ByteSpan op) {
  const UINTN width = UINTN{1} << (op[0] - static_cast<UINT8>(Uint8));
  UINT64 number = 0;
  __builtin_memcpy(&number, op.data() + sizeof(IfrOpHeader), std::min(width, op.size() - sizeof(IfrOpHeader)));
  return MakeHiiValue(static_cast<HiiValueType>(op[0] - static_cast<UINT8>(Uint8)), number);
}

bool Holds(const EFI_HII_VALUE& v) { return v.Type != HiiValueType::MapUndefined && NumberOf(v) != 0; }

struct MapEvaluation {
  const ControlRecord& control;
  EFI_HII_VALUE work = MakeHiiValue(HiiValueType::Uint64);
};

EFI_STATUS Compare(ByteSpan op) {
  EFI_HII_VALUE right, left;
  if (EFI_ERROR(PopExpressionValue(right)) || EFI_ERROR(PopExpressionValue(left))) return EFI_INVALID_PARAMETER;
  auto sign = CompareHiiValues(left, right, nullptr);
  if (!sign) return sign.error();
  bool result = false;
  switch (KindOf(op)) {
    case Equal:
      result = *sign == 0;
      break;
    case NotEqual:
      result = *sign != 0;
      break;
    case GreaterThan:
      result = *sign > 0;
      break;
    case GreaterEqual:
      result = *sign >= 0;
      break;
    case LessThan:
      result = *sign < 0;
      break;
    default:
      result = *sign <= 0;
      break;
  }
  return PushExpressionValue(MakeHiiValue(HiiValueType::Uint8, result ? 1 : 0));
}

EFI_STATUS ApplyConditional() {
  EFI_HII_VALUE first, second, condition;
  if (EFI_ERROR(PopExpressionValue(first)) || EFI_ERROR(PopExpressionValue(second)) ||
      EFI_ERROR(PopExpressionValue(condition))) {
    return EFI_INVALID_PARAMETER;
  }
  // As in the main evaluator: condition, then the value when it holds, then
  // the value when it does not.
  return PushExpressionValue(Holds(condition) ? second : first);
}

EFI_STATUS GetOrSet(MapEvaluation& e, ByteSpan op) {
  if (op.size() < sizeof(IfrGetSet)) return EFI_INVALID_PARAMETER;
  const UINT16 id = ReadAt<UINT16>(op, offsetof(IfrGetSet, VarStoreId)).value_or(0);
  const UINT16 offset = ReadAt<UINT16>(op, offsetof(IfrGetSet, VarStoreInfo)).value_or(0);
  const UINTN width = WidthOfType(op[offsetof(IfrGetSet, VarStoreType)]);
  UINT32 index = 0;
  if (EFI_STATUS status = FindVariableIndexOfVarStore(id, e.control, &index); EFI_ERROR(status)) return status;
  if (KindOf(op) == Get) {
    e.work = MakeHiiValue(HiiValueType::Uint64);
    if (EFI_STATUS status = GetVariableBytes(index, offset, width, e.work.Value, false); EFI_ERROR(status)) {
      return status;
    }
    return PushExpressionValue(e.work);
  }
  EFI_HII_VALUE value;
  if (EFI_ERROR(PopExpressionValue(value))) return EFI_INVALID_PARAMETER;
  if (value.Type != HiiValueType::MapUndefined) {
    if (EFI_STATUS status = SetVariableBytes(index, offset, width, value.Value); EFI_ERROR(status)) return status;
  }
  return PushExpressionValue(value);
}

// The MAP's scope holds {match, result} constant pairs.
EFI_STATUS ApplyMap(MapEvaluation& e, ByteSpan scope) {
  EFI_HII_VALUE value;
  if (EFI_ERROR(PopExpressionValue(value))) return EFI_INVALID_PARAMETER;
  for (UINTN at = FrontOpcode(scope)->size(); at < scope.size();) {
    auto match = FrontOpcode(scope.subspan(at));
    if (!match || !IsConstant(KindOf(*match))) break;
    auto result = FrontOpcode(scope.subspan(at + match->size()));
    if (!result || !IsConstant(KindOf(*result))) break;
    auto sign = CompareHiiValues(ConstantOf(*match), value, nullptr);
    if (sign && *sign == 0) return PushExpressionValue(ConstantOf(*result));
    at += match->size() + result->size();
  }
  return PushExpressionValue(e.work);
}

bool IsBinaryArithmetic(IfrOpcode kind) {
  switch (kind) {
    case BitwiseAnd:
    case BitwiseOr:
    case ShiftLeft:
    case ShiftRight:
    case Add:
    case Subtract:
    case Multiply:
    case Divide:
    case Modulo:
      return true;
    default:
      return false;
  }
}

// One opcode; `stop` is set by UNDEFINED.
EFI_STATUS Step(MapEvaluation& e, ByteSpan rest, ByteSpan op, bool& stop) {
  const IfrOpcode kind = KindOf(op);
  if (IsConstant(kind)) return op.size() > sizeof(IfrOpHeader) ? PushExpressionValue(ConstantOf(op)) : EFI_SUCCESS;
  if (kind >= Equal && kind <= LessEqual) return Compare(op);
  if (IsBinaryArithmetic(kind)) return ApplyArithmetic(op);
  switch (kind) {
    case This: {
      EFI_HII_VALUE v = MakeHiiValue(HiiValueType::Uint64);
      if (EFI_STATUS status = GetQuestionValue(e.control.QuestionId, e.control.PageIndex, v); EFI_ERROR(status)) {
        return status;
      }
      return PushExpressionValue(v);
    }
    case Conditional:
      return ApplyConditional();
    case Undefined:
      stop = true;
      return EFI_SUCCESS;
    case Get:
    case Set:
      return GetOrSet(e, op);
    case Map: {
      auto whole = LengthWithScope(rest);
      return whole ? ApplyMap(e, rest.first(*whole)) : EFI_INVALID_PARAMETER;
    }
    default:
      return EFI_SUCCESS;
  }
}

}  // namespace

EFI_STATUS EvaluateStandardMapExpression(const UINT8* expression, const ControlRecord& control, EFI_HII_VALUE& result) {
  result = MakeHiiValue(HiiValueType::MapUndefined);
  const ByteSpan bytes = PackageBytesFrom(expression);
  const UINTN base = ValueStack.Depth();
  MapEvaluation e{control};
  EFI_STATUS status = EFI_SUCCESS;
  bool stop = false;
  // The expression lies inside the READ, WRITE or VALUE scope; its END
  // closes the walk.
  UINTN depth = 1;
  for (UINTN at = 0; at < bytes.size() && !stop && depth != 0;) {
    auto op = FrontOpcode(bytes.subspan(at));
    if (!op) break;
    status = Step(e, bytes.subspan(at), *op, stop);
    if (EFI_ERROR(status)) break;
    if (KindOf(*op) == Map) {
      // The pairs of its scope are consumed with it.
      at += LengthWithScope(bytes.subspan(at)).value_or(bytes.size() - at);
      continue;
    }
    at += op->size();
    if (HasScope(*op) && ++depth > kMaximumMapDepth) break;
    if (KindOf(*op) == End) --depth;
  }
  EFI_HII_VALUE top;
  if (!stop && !EFI_ERROR(status) && ValueStack.Depth() > base && !EFI_ERROR(PopExpressionValue(top))) result = top;
  ValueStack.TruncateTo(base);
  return status;
}

EFI_STATUS FindVariableIndexOfVarStore(EFI_VARSTORE_ID id, const ControlRecord& control, UINT32* index) {
  if (Forms.variableRecord == nullptr) return EFI_NOT_FOUND;
  for (UINT32 i = 0; const VariableRecord* r = Forms.variableRecord(i); ++i) {
    if (r->HiiHandle == control.HiiHandle && r->VarStoreId == id) {
      *index = i;
      return EFI_SUCCESS;
    }
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS SetQuestionValue(EFI_QUESTION_ID id, UINT32 pageIndex, const EFI_HII_VALUE& value) {
  PageRecord* page = nullptr;
  if (EFI_STATUS status = FindPage(pageIndex, &page); EFI_ERROR(status)) return status;
  if (page->HiiHandle == 0) return EFI_NOT_FOUND;
  const UINT64 handle = page->HiiHandle;
  for (UINT32 p = pageIndex, pass = 0; pass < 2; ++pass) {
    PageRecord* other = nullptr;
    for (UINT32 q = (pass == 0 ? p : 0); !EFI_ERROR(FindPage(q, &other)); ++q) {
      ControlRecord* c = nullptr;
      if (other->HiiHandle == handle) {
        for (UINT32 i = 0; !EFI_ERROR(FindPageControl(q, i, &c)); ++i) {
          if (c->QuestionId != id || IsCheckRecord(*c) || c->VariableIndex == kNoStorageVariable) continue;
          const UINTN width = std::min<UINTN>(GetQuestionWidth(OpcodeOf(*c)), kMaxValueBytes);
          return SetVariableBytes(c->VariableIndex, GetQuestionVarOffset(OpcodeOf(*c)), width, value.Value);
        }
      }
      if (pass == 0) break;
    }
  }
  return EFI_SUCCESS;
}
