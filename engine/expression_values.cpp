// Constants, logic, comparison and arithmetic opcodes of the evaluator.
#include "engine/expression_internal.h"
#include "engine/forms_sources.h"

namespace {

using enum IfrOpcode;

inline constexpr UINT16 kIfrVersion = 0x0231;

EFI_STATUS Push(const EFI_HII_VALUE& v) { return PushExpressionValue(v); }

EFI_STATUS PopBoolean(EFI_HII_VALUE& v) {
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  return v.Type == HiiValueType::Boolean ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

bool Holds(const EFI_HII_VALUE& v) { return NumberOf(v) != 0; }

EFI_STATUS ApplyBinaryLogic(IfrOpcode kind) {
  EFI_HII_VALUE right, left;
  if (EFI_STATUS status = PopBoolean(right); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopBoolean(left); EFI_ERROR(status)) return status;
  const bool value = kind == And ? (Holds(left) && Holds(right)) : (Holds(left) || Holds(right));
  return Push(MakeBoolean(value));
}

bool Comparable(HiiValueType t) { return t <= HiiValueType::Boolean || t == HiiValueType::String; }

bool CompareResult(IfrOpcode kind, INTN c) {
  switch (kind) {
    case Equal:
      return c == 0;
    case NotEqual:
      return c != 0;
    case GreaterThan:
      return c > 0;
    case GreaterEqual:
      return c >= 0;
    case LessThan:
      return c < 0;
    default:
      return c <= 0;
  }
}

EFI_STATUS ApplyComparison(const Evaluation& e, IfrOpcode kind) {
  EFI_HII_VALUE right, left;
  if (EFI_STATUS status = PopExpressionValue(right); EFI_ERROR(status)) return status;
  if (!Comparable(right.Type)) return EFI_INVALID_PARAMETER;
  if (EFI_STATUS status = PopExpressionValue(left); EFI_ERROR(status)) return status;
  auto c = CompareHiiValues(left, right, e.Handle());
  if (!c) return c.error();
  return Push(MakeBoolean(CompareResult(kind, *c)));
}

// IFR pushes the condition, the value when it holds, then the value when it
// does not; the top of the stack is therefore the "else" value.
EFI_STATUS ApplyConditional() {
  EFI_HII_VALUE first, second, condition;
  if (EFI_STATUS status = PopExpressionValue(first); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopExpressionValue(second); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = PopBoolean(condition); EFI_ERROR(status)) return status;
  return Push(Holds(condition) ? second : first);
}

bool TextIs(const CHAR16* text, const char* word) {
  for (; *word != '\0'; ++text, ++word) {
    if (*text != static_cast<CHAR16>(*word)) return false;
  }
  return *text == 0;
}

EFI_STATUS ApplyToBoolean(const Evaluation& e) {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (IsArithmeticType(v.Type)) return Push(MakeBoolean(Holds(v)));
  if (v.Type != HiiValueType::String) return Push(v);
  PoolPtr<CHAR16> text = ReadString(e.Handle(), StringIdOf(v));
  if (!text) return EFI_INVALID_PARAMETER;
  if (TextIs(text.Get(), "true")) return Push(MakeBoolean(true));
  if (TextIs(text.Get(), "false")) return Push(MakeBoolean(false));
  return Push(MakeHiiValue(HiiValueType::Undefined));
}

EFI_STATUS ApplyDup() {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (EFI_STATUS status = Push(v); EFI_ERROR(status)) return status;
  return Push(v);
}

// Divisors and shift counts use only part of the right operand.
constexpr UINT64 kLow32 = 0xFFFFFFFFu;
constexpr UINT64 kShiftMask = 63;

std::expected<UINT64, EFI_STATUS> Arithmetic(IfrOpcode kind, UINT64 l, UINT64 r) {
  switch (kind) {
    case BitwiseAnd:
      return l & r;
    case BitwiseOr:
      return l | r;
    case ShiftLeft:
      return l << (r & kShiftMask);
    case ShiftRight:
      return l >> (r & kShiftMask);
    case Add:
      return l + r;
    case Subtract:
      return l - r;
    case Multiply:
      return l * (r & kLow32);
    default:
      break;
  }
  // Division by zero has no value; the evaluation ends with an error.
  if ((r & kLow32) == 0) return std::unexpected(EFI_INVALID_PARAMETER);
  return kind == Divide ? l / (r & kLow32) : l % (r & kLow32);
}

}  // namespace

EFI_STATUS PopArithmetic(EFI_HII_VALUE& value) {
  if (EFI_STATUS status = PopExpressionValue(value); EFI_ERROR(status)) return status;
  return IsArithmeticType(value.Type) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS PopIdNumber(UINT16& id) {
  EFI_HII_VALUE v;
  if (EFI_STATUS status = PopExpressionValue(v); EFI_ERROR(status)) return status;
  if (!IsNumberType(v.Type) || NumberOf(v) > 0xFFFF) return EFI_NOT_FOUND;
  id = static_cast<UINT16>(NumberOf(v));
  return EFI_SUCCESS;
}

EFI_STATUS ApplyConstant(ByteSpan op) {
  switch (KindOf(op)) {
    case Version:
      return Push(MakeHiiValue(HiiValueType::Uint16, kIfrVersion));
    case True:
      return Push(MakeBoolean(true));
    case False:
      return Push(MakeBoolean(false));
    case Zero:
      return Push(MakeHiiValue(HiiValueType::Uint8, 0));
    case One:
      return Push(MakeHiiValue(HiiValueType::Uint8, 1));
    case Ones:
      return Push(MakeHiiValue(HiiValueType::Uint64, ~UINT64{0}));
    case Undefined:
      return Push(MakeHiiValue(HiiValueType::Undefined));
    case Uint8:
      return Push(MakeHiiValue(HiiValueType::Uint8, *ReadAt<UINT8>(op, 2)));
    case Uint16:
      return Push(MakeHiiValue(HiiValueType::Uint16, *ReadAt<UINT16>(op, 2)));
    case Uint32:
      return Push(MakeHiiValue(HiiValueType::Uint32, *ReadAt<UINT32>(op, 2)));
    default:
      return Push(MakeHiiValue(HiiValueType::Uint64, *ReadAt<UINT64>(op, 2)));
  }
}

EFI_STATUS ApplyLogic(const Evaluation& e, ByteSpan op) {
  const IfrOpcode kind = KindOf(op);
  switch (kind) {
    case And:
    case Or:
      return ApplyBinaryLogic(kind);
    case Not: {
      EFI_HII_VALUE v;
      if (EFI_STATUS status = PopBoolean(v); EFI_ERROR(status)) return status;
      return Push(MakeBoolean(!Holds(v)));
    }
    case Conditional:
      return ApplyConditional();
    case ToBoolean:
      return ApplyToBoolean(e);
    case Dup:
      return ApplyDup();
    default:
      return ApplyComparison(e, kind);
  }
}

EFI_STATUS ApplyArithmetic(ByteSpan op) {
  const IfrOpcode kind = KindOf(op);
  EFI_HII_VALUE right, left;
  if (EFI_STATUS status = PopArithmetic(right); EFI_ERROR(status)) return status;
  if (kind == BitwiseNot) return Push(MakeHiiValue(HiiValueType::Uint64, ~NumberOf(right)));
  if (EFI_STATUS status = PopArithmetic(left); EFI_ERROR(status)) return status;
  auto value = Arithmetic(kind, NumberOf(left), NumberOf(right));
  if (!value) return value.error();
  return Push(MakeHiiValue(HiiValueType::Uint64, *value));
}
