// Every expression opcode against a small page: two questions in variable 1
// (question 1: UINT8 5 at offset 0; question 2: UINT16 0x1234 at offset 2),
// a rule that holds, a rule that refers to itself, and a few strings. Each
// row is wrapped in a SUPPRESS_IF whose control is question 1.
#include "engine/expression.h"

#include "engine/expression_stack.h"
#include "tests/host/engine/forms_model.h"

namespace {

using namespace ifr;
using O = IfrOpcode;
constexpr UINT64 kOnes = ~UINT64{0};

enum Text : EFI_STRING_ID {
  kHello = 1,
  kWorld,
  kHex,
  kDecimal,
  kTrueText,
  kYes,
  kList,
  kComma,
  kMixed,
  kPattern,
  kLl,
  kAz
};

struct Row {
  const char* name;
  Expr expr;
  EFI_STATUS status = EFI_SUCCESS;
  HiiValueType type = HiiValueType::Boolean;
  UINT64 number = 0;
  const char16_t* text = nullptr;  // the expected text of a STRING result
};

Row Bool(const char* name, Expr e, bool value) {
  return {name, std::move(e), EFI_SUCCESS, HiiValueType::Boolean, value};
}
Row Num(const char* name, Expr e, HiiValueType t, UINT64 n) { return {name, std::move(e), EFI_SUCCESS, t, n}; }
Row Str(const char* name, Expr e, const char16_t* text) {
  return {name, std::move(e), EFI_SUCCESS, HiiValueType::String, 0, text};
}
Row Fails(const char* name, Expr e, EFI_STATUS status) {
  return {name, std::move(e), status, HiiValueType::Undefined, 0};
}

const auto U64 = HiiValueType::Uint64;

std::vector<Row> Rows() {
  return {
      Bool("EqIdValHolds", EqIdVal(1, 5), true),
      Bool("EqIdValDiffers", EqIdVal(1, 4), false),
      Bool("EqIdId", EqIdId(1, 1), true),
      Bool("EqIdValList", EqIdValList(2, {1, 0x1234}), true),
      Bool("EqIdValListEmpty", EqIdValList(1, {}), false),
      Bool("And", And(True(), False()), false),
      Bool("Or", Or(True(), False()), true),
      Bool("Not", Not(False()), true),
      Str("ToLower", Unary(O::ToLower, StringRef(kMixed)), u"abc"),
      Str("ToUpper", Unary(O::ToUpper, StringRef(kMixed)), u"ABC"),
      Num("Version", Op(O::Version), HiiValueType::Uint16, 561),
      Bool("Match", Binary(O::Match, StringRef(kPattern), StringRef(kHello)), true),
      Bool("Equal", Eq(Uint8(3), Uint16(3)), true),
      Bool("NotEqual", Binary(O::NotEqual, Uint8(3), Uint8(3)), false),
      Bool("GreaterThan", Binary(O::GreaterThan, Uint8(4), Uint8(3)), true),
      Bool("GreaterEqual", Binary(O::GreaterEqual, Uint8(3), Uint8(3)), true),
      Bool("LessThan", Binary(O::LessThan, Uint8(2), Uint8(3)), true),
      Bool("LessEqual", Binary(O::LessEqual, Uint8(4), Uint8(3)), false),
      Bool("LessThanStrings", Binary(O::LessThan, StringRef(kHello), StringRef(kWorld)), true),
      Num("BitwiseAnd", Binary(O::BitwiseAnd, Uint8(0xC), Uint8(0xA)), U64, 0x8),
      Num("BitwiseOr", Binary(O::BitwiseOr, Uint8(0xC), Uint8(0xA)), U64, 0xE),
      Num("BitwiseNot", Unary(O::BitwiseNot, Uint8(0)), U64, kOnes),
      Num("ShiftLeftUsesSixBits", Binary(O::ShiftLeft, Uint8(1), Uint8(65)), U64, 2),
      Num("ShiftRight", Binary(O::ShiftRight, Uint8(0x10), Uint8(4)), U64, 1),
      Num("AddWraps", Binary(O::Add, Uint64(kOnes), Uint8(2)), U64, 1),
      Num("SubtractWraps", Binary(O::Subtract, Uint8(1), Uint8(2)), U64, kOnes),
      Num("MultiplyByLow32", Binary(O::Multiply, Uint8(3), Uint64(0x100000002)), U64, 6),
      Num("Divide", Binary(O::Divide, Uint8(7), Uint8(2)), U64, 3),
      Num("Modulo", Binary(O::Modulo, Uint8(7), Uint8(2)), U64, 1),
      Bool("RuleRef", RuleRef(7), true),
      Bool("RuleRefKeepsOuterOperands", And(True(), RuleRef(7)), true),
      Num("QuestionRef1", QuestionRef(2), U64, 0x1234),
      Num("QuestionRef2", Unary(O::QuestionRef2, Uint16(1)), U64, 5),
      Num("Uint8", Uint8(0xAB), HiiValueType::Uint8, 0xAB),
      Num("Uint16", Uint16(0xABCD), HiiValueType::Uint16, 0xABCD),
      Num("Uint32", Uint32(0xABCDEF01), HiiValueType::Uint32, 0xABCDEF01),
      Num("Uint64", Uint64(0x0123456789ABCDEF), U64, 0x0123456789ABCDEF),
      Bool("True", True(), true),
      Bool("False", False(), false),
      Num("ToUintHex", Unary(O::ToUint, StringRef(kHex)), U64, 31),
      Num("ToUintWithoutPrefix", Unary(O::ToUint, StringRef(kDecimal)), U64, 0),
      Num("ToUintNumber", Unary(O::ToUint, Uint8(7)), U64, 7),
      Str("ToStringSigned", Unary(O::ToString, Uint64(kOnes), {0}), u"-1"),
      Str("ToStringUpperHex", Unary(O::ToString, Uint64(kOnes), {3}), u"FFFFFFFFFFFFFFFF"),
      Str("ToStringLowerHex", Unary(O::ToString, Uint8(0xAB), {2}), u"ab"),
      Str("ToStringBoolean", Unary(O::ToString, True(), {0}), u"True"),
      Bool("ToBooleanNumber", Unary(O::ToBoolean, Uint8(2)), true),
      Bool("ToBooleanText", Unary(O::ToBoolean, StringRef(kTrueText)), true),
      Num("ToBooleanOtherText", Unary(O::ToBoolean, StringRef(kYes)), HiiValueType::Undefined, 0),
      Str("Mid", Ternary(O::Mid, StringRef(kHello), Uint8(1), Uint8(3)), u"ell"),
      Str("MidPastEnd", Ternary(O::Mid, StringRef(kHello), Uint8(9), Uint8(3)), u""),
      Num("Find", Ternary(O::Find, StringRef(kHello), StringRef(kLl), Uint8(0), {0}), U64, 2),
      Num("FindMissing", Ternary(O::Find, StringRef(kHello), StringRef(kWorld), Uint8(0), {0}), U64, kOnes),
      Num("FindIgnoringCase", Ternary(O::Find, StringRef(kHello), StringRef(kMixed), Uint8(0), {1}), U64, kOnes),
      Str("Token", Ternary(O::Token, StringRef(kList), StringRef(kComma), Uint8(1)), u"b"),
      Str("TokenPastEnd", Ternary(O::Token, StringRef(kList), StringRef(kComma), Uint8(5)), u""),
      Str("StringRef1", StringRef(kHello), u"Hello"),
      Str("StringRef2", Unary(O::StringRef2, Uint16(kWorld)), u"World"),
      Str("StringRef2Missing", Unary(O::StringRef2, Uint16(0x7777)), u""),
      Num("ConditionalHolds", Ternary(O::Conditional, True(), Uint8(1), Uint8(2)), HiiValueType::Uint8, 1),
      Num("ConditionalFails", Ternary(O::Conditional, False(), Uint8(1), Uint8(2)), HiiValueType::Uint8, 2),
      Num("QuestionRef3", Unary(O::QuestionRef3, Uint16(2)), U64, 0x1234),
      Num("Zero", Op(O::Zero), HiiValueType::Uint8, 0),
      Num("One", Op(O::One), HiiValueType::Uint8, 1),
      Num("Ones", Op(O::Ones), U64, kOnes),
      Num("Undefined", Op(O::Undefined), HiiValueType::Undefined, 0),
      Num("Length", Unary(O::Length, StringRef(kHello)), U64, 5),
      Num("Dup", Sequence({Uint8(4), Op(O::Dup), Op(O::Add)}), U64, 8),
      Num("This", This(), U64, 5),
      Num("SpanToFirstInside", Ternary(O::Span, StringRef(kHello), StringRef(kAz), Uint8(0), {0}), U64, 1),
      Num("SpanToFirstOutside", Ternary(O::Span, StringRef(kHello), StringRef(kAz), Uint8(1), {1}), U64, 5),
      Str("Catenate", Binary(O::Catenate, StringRef(kHello), StringRef(kWorld)), u"HelloWorld"),

      Fails("DivideByZero", Binary(O::Divide, Uint8(1), Uint8(0)), EFI_INVALID_PARAMETER),
      Fails("ModuloByLow32Zero", Binary(O::Modulo, Uint8(1), Uint64(0x100000000)), EFI_INVALID_PARAMETER),
      Fails("PopEmptyStack", Op(O::Not), EFI_ACCESS_DENIED),
      Fails("NoValueAtAll", Expr{}, EFI_ACCESS_DENIED),
      Fails("TwoValuesLeft", Sequence({True(), True()}), EFI_INVALID_PARAMETER),
      Fails("AndOfNumber", And(Uint8(1), True()), EFI_INVALID_PARAMETER),
      Fails("AndOfUndefined", And(Unary(O::ToBoolean, StringRef(kYes)), True()), EFI_INVALID_PARAMETER),
      Fails("AddOfString", Binary(O::Add, StringRef(kHello), Uint8(1)), EFI_UNSUPPORTED),
      Fails("ToLowerOfNumber", Unary(O::ToLower, Uint8(1)), EFI_UNSUPPORTED),
      Fails("LengthOfNumber", Unary(O::Length, Uint8(1)), EFI_INVALID_PARAMETER),
      Fails("CompareStringWithNumber", Eq(StringRef(kHello), Uint8(1)), EFI_INVALID_PARAMETER),
      Fails("QuestionRef2PastUint16", Unary(O::QuestionRef2, Uint32(0x10000)), EFI_NOT_FOUND),
      Fails("MissingQuestion", QuestionRef(99), EFI_NOT_FOUND),
      Fails("RuleRefRecursesForEver", RuleRef(9), EFI_ABORTED),
      Fails("ZeroLengthOpcode", Expr{{static_cast<UINT8>(O::True), 0}}, EFI_INVALID_PARAMETER),
      Fails("TruncatedOperand", Expr{{static_cast<UINT8>(O::Uint16), 3, 0}}, EFI_INVALID_PARAMETER),
  };
}

class ExpressionTest : public FormsModelTest, public ::testing::WithParamInterface<Row> {
 protected:
  // Builds the page around a condition and returns the control to evaluate.
  ControlRecord Page(const Expr& condition) {
    IfrBuilder ifr;
    ifr.FormSet({0x1234, 1, 2, {}}, 1).Form(1, 2);
    const UINTN q1 = ifr.Here();
    ifr.OneOf({.questionId = 1, .varOffset = 0}).End();
    const UINTN q2 = ifr.Here();
    ifr.Numeric({.questionId = 2, .varOffset = 2}, 0, 0xFFFF, 1, 1).End();
    const UINTN rule7 = ifr.Here();
    ifr.Rule(7, EqIdVal(1, 5));
    const UINTN rule9 = ifr.Here();
    ifr.Rule(9, RuleRef(9));
    const UINTN suppress = ifr.Here();
    ifr.SuppressIf(condition).Text(3).End();
    ifr.End().End();
    UseIfr(ifr);

    const UINT32 page = AddPage();
    AddControl(page, ControlType::OneOf, 1, At(q1), 1);
    AddControl(page, ControlType::Numeric, 2, At(q2), 1);
    AddControl(page, ControlType::Rule, 7, At(rule7)).Condition = AddressOf(At(rule7 + sizeof(IfrRule)));
    AddControl(page, ControlType::Rule, 9, At(rule9)).Condition = AddressOf(At(rule9 + sizeof(IfrRule)));
    SetVariable(1, {5, 0, 0x34, 0x12});
    for (auto [id, text] : std::initializer_list<std::pair<Text, const char16_t*>>{{kHello, u"Hello"},
                                                                                   {kWorld, u"World"},
                                                                                   {kHex, u"0x1F"},
                                                                                   {kDecimal, u"31"},
                                                                                   {kTrueText, u"true"},
                                                                                   {kYes, u"yes"},
                                                                                   {kList, u"a,b,c"},
                                                                                   {kComma, u","},
                                                                                   {kMixed, u"AbC"},
                                                                                   {kPattern, u"H*o"},
                                                                                   {kLl, u"ll"},
                                                                                   {kAz, u"az"}}) {
      SetString(id, text);
    }
    ControlRecord control = pages_[page].controls[0];
    control.Condition = AddressOf(At(suppress));
    return control;
  }
};

TEST_P(ExpressionTest, GivesTheRightValue) {
  const Row& row = GetParam();
  ControlRecord control = Page(row.expr);
  EFI_HII_VALUE result;
  UINTN consumed = 0;
  EXPECT_EQ(EvaluateExpression(control, result, consumed), row.status);
  EXPECT_EQ(OpcodeScopeStack.Depth(), 0u);
  EXPECT_EQ(ValueStack.Depth(), 0u);
  if (EFI_ERROR(row.status)) return;
  EXPECT_EQ(consumed, sizeof(IfrOpHeader) + row.expr.bytes.size());
  ASSERT_EQ(result.Type, row.type);
  if (row.text != nullptr) {
    EXPECT_EQ(StringOf(StringIdOf(result)), row.text);
  } else {
    EXPECT_EQ(NumberOf(result), row.number);
  }
}

INSTANTIATE_TEST_SUITE_P(Opcodes, ExpressionTest, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

class EvaluationTest : public FormsModelTest {};

// A VALUE's expression ends at its END, which counts; a statement that is
// no condition gives the undefined result and consumes nothing.
TEST_F(EvaluationTest, EndsWhereTheExpressionEnds) {
  IfrBuilder ifr;
  const UINTN value = ifr.Here();
  ifr.Value(Uint8(9));
  const UINTN text = ifr.Here();
  ifr.Text(1);
  UseIfr(ifr);
  const UINT32 page = AddPage();
  ControlRecord c = AddControl(page, ControlType::Text, 1, At(text));

  EFI_HII_VALUE result;
  UINTN consumed = 0;
  c.Condition = AddressOf(At(value));
  ASSERT_EQ(EvaluateExpression(c, result, consumed), EFI_SUCCESS);
  EXPECT_EQ(consumed, 2u + 3u + 2u);
  EXPECT_EQ(NumberOf(result), 9u);

  c.Condition = AddressOf(At(text));
  ASSERT_EQ(EvaluateExpression(c, result, consumed), EFI_SUCCESS);
  EXPECT_EQ(consumed, 0u);
  EXPECT_EQ(result.Type, HiiValueType::Undefined);
}

// An expression that runs off the end of its package is refused, not read.
TEST_F(EvaluationTest, RefusesAnExpressionCutOffByThePackageEnd) {
  IfrBuilder ifr;
  ifr.SuppressIf(True()).Text(1).End();
  ifr::Bytes cut = ifr.Bytes();
  cut.resize(3);  // the SUPPRESS_IF and half of TRUE
  ifr_ = cut;
  const UINT32 page = AddPage();
  ControlRecord c = AddControl(page, ControlType::Text, 1, nullptr);
  c.Condition = AddressOf(At(0));
  EFI_HII_VALUE result;
  UINTN consumed = 0;
  EXPECT_EQ(EvaluateExpression(c, result, consumed), EFI_INVALID_PARAMETER);
}

TEST_F(EvaluationTest, CompareHiiValuesRefusesWhatDoesNotCompare) {
  const EFI_HII_HANDLE h = HandleOf(kModelHandle);
  SetString(1, u"abc");
  SetString(2, u"abd");
  EXPECT_EQ(CompareHiiValues(MakeHiiValue(HiiValueType::Uint8, 1), MakeHiiValue(HiiValueType::Uint64, kOnes), h),
            1);  // signed difference: 1 - (-1)
  EXPECT_EQ(CompareHiiValues(MakeStringValue(1), MakeStringValue(2), h), -1);
  EXPECT_EQ(CompareHiiValues(MakeStringValue(1), MakeStringValue(0), h), std::unexpected(EFI_INVALID_PARAMETER));
  EXPECT_EQ(CompareHiiValues(MakeHiiValue(HiiValueType::Undefined), MakeBoolean(true), h),
            std::unexpected(EFI_INVALID_PARAMETER));
}

}  // namespace
