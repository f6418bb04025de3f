// Whether controls are shown, greyed or hidden, over a small model: question
// 1 holds 5 in variable 1, and each row wraps one text statement (the
// control) in its own conditions.
#include "engine/control_conditions.h"

#include <functional>

#include "engine/ifr_options.h"
#include "platform/board/post_manager.h"
#include "tests/host/engine/forms_model.h"

namespace {

using namespace ifr;
using R = ConditionResult;

struct Row {
  const char* name;
  std::function<void(IfrBuilder&)> before;  // opens the conditions
  UINTN ends;                               // how many scopes close behind the control
  R expected;
};

class ControlConditionsTest : public FormsModelTest {
 protected:
  void SetUp() override {
    FormsModelTest::SetUp();
    SetVariable(1, {5});
    SystemAccessLevel = 0;
  }
  void TearDown() override {
    SystemAccessLevel = 0;
    FormsModelTest::TearDown();
  }
  // Builds the form around one text control; returns that control.
  ControlRecord& Build(const Row& row) {
    IfrBuilder ifr;
    ifr.Numeric({.questionId = 1, .varStoreId = 1}, 0, 9, 1, 1).End();
    const UINTN condition = ifr.Here();
    row.before(ifr);
    const UINTN text = ifr.Here();
    ifr.Text(40);
    for (UINTN i = 0; i < row.ends; ++i) ifr.End();
    UseIfr(ifr);
    const UINT32 page = AddPage();
    AddControl(page, ControlType::Numeric, 1, At(0), 1);
    ControlRecord& c = AddControl(page, ControlType::Text, 0, At(text));
    if (text != condition) c.Condition = AddressOf(At(condition));
    return c;
  }
};

TEST_F(ControlConditionsTest, CombinesTheConditionsThatEncloseTheControl) {
  const Row rows[] = {
      {"NoCondition", [](IfrBuilder&) {}, 0, R::Shown},
      {"SuppressTrue", [](IfrBuilder& b) { b.SuppressIf(True()); }, 1, R::Hidden},
      {"SuppressFalse", [](IfrBuilder& b) { b.SuppressIf(False()); }, 1, R::Shown},
      {"DisableByQuestionValue", [](IfrBuilder& b) { b.DisableIf(EqIdVal(1, 5)); }, 1, R::Hidden},
      {"GrayOutByQuestionValue", [](IfrBuilder& b) { b.GrayOutIf(EqIdVal(1, 5)); }, 1, R::GrayedOut},
      {"GrayOutThatDoesNotHold", [](IfrBuilder& b) { b.GrayOutIf(EqIdVal(1, 4)); }, 1, R::Shown},
      {"TrueGrayOutOverFalseSuppress", [](IfrBuilder& b) { b.GrayOutIf(True()).SuppressIf(False()); }, 2, R::GrayedOut},
      {"TrueGrayOutOverTrueSuppress", [](IfrBuilder& b) { b.GrayOutIf(True()).SuppressIf(True()); }, 2, R::Hidden},
      {"FalseSuppressOverTrueGrayOut", [](IfrBuilder& b) { b.SuppressIf(False()).GrayOutIf(True()); }, 2, R::GrayedOut},
      // A closed inner scope no longer governs the statements behind it.
      {"ClosedScopeBeforeTheControl",
       [](IfrBuilder& b) { b.SuppressIf(False()).GrayOutIf(True()).Text(41).End().CheckBox({.questionId = 2}).End(); },
       1, R::Shown},
      // Division by zero fails the evaluation, which counts as false.
      {"FailingExpression", [](IfrBuilder& b) { b.SuppressIf(Binary(IfrOpcode::Divide, Uint8(1), Uint8(0))); }, 1,
       R::Shown},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pages_.clear();
    EXPECT_EQ(EvaluateControlCondition(Build(row)), row.expected);
  }
}

TEST_F(ControlConditionsTest, NestingPastTheLimitStaysBoundedAndKeepsTheOuterLevels) {
  constexpr UINTN depth = kMaximumConditionLevels + 10;
  Row row{"Deep",
          [](IfrBuilder& b) {
            b.GrayOutIf(True());
            for (UINTN i = 1; i < depth; ++i) b.SuppressIf(False());
          },
          depth, R::GrayedOut};
  EXPECT_EQ(EvaluateControlCondition(Build(row)), R::GrayedOut);
}

TEST_F(ControlConditionsTest, AnUnclosedConditionIsReadOnlyWithinThePackage) {
  IfrBuilder ifr;
  ifr.GrayOutIf(True()).Text(1);  // the scope never closes
  ifr_ = ifr.Bytes();
  ControlRecord c{};
  c.HiiHandle = kModelHandle;
  c.Condition = AddressOf(At(0));
  c.Opcode = AddressOf(ifr_.data() + ifr_.size());  // never reached
  // The condition still holds for what follows it; nothing past the bytes
  // is read (the sanitizer would see it).
  EXPECT_EQ(EvaluateControlCondition(c), R::GrayedOut);
}

TEST_F(ControlConditionsTest, ARuleRecordIsShownWithoutAWalk) {
  IfrBuilder ifr;
  ifr.Rule(7, False());
  UseIfr(ifr);
  ControlRecord& rule = AddControl(AddPage(), ControlType::Rule, 7, At(0));
  // The rule's expression lies behind its header; a walk from there would
  // never meet a condition.
  rule.Condition = AddressOf(At(sizeof(IfrRule)));
  EXPECT_EQ(EvaluateControlCondition(rule), R::Shown);
}

TEST_F(ControlConditionsTest, TheAccessAttributeOverridesTheIfrAtTheFirstPasswordLevel) {
  struct Case {
    UINT32 attribute;
    UINT8 level;
    R expected;
  };
  const Case cases[] = {
      {1, 1, R::Shown}, {2, 1, R::GrayedOut}, {3, 1, R::Hidden}, {2, 2, R::Shown}, {3, 0, R::Shown},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "attribute " << k.attribute << " level " << int{k.level});
    pages_.clear();
    ControlRecord& c = Build({"", [](IfrBuilder& b) { b.SuppressIf(True()); }, 1, R::Hidden});
    c.Flags |= k.attribute << 1;
    SystemAccessLevel = k.level;
    EXPECT_EQ(EvaluateControlCondition(c), k.expected);
  }
}

TEST_F(ControlConditionsTest, LeavesOutTheOptionsOfASuppressIfThatHolds) {
  IfrBuilder ifr;
  ifr.OneOf({.questionId = 1, .varStoreId = 1}, 1);
  ifr.SuppressIf(EqIdVal(1, 5)).Option(100, 0).End();
  ifr.SuppressIf(EqIdVal(1, 4)).Option(101, 1).End();
  ifr.Option(102, 2).End();
  UseIfr(ifr);
  const ControlRecord& oneOf = AddControl(AddPage(), ControlType::OneOf, 1, At(0), 1);
  OptionList list;
  ASSERT_EQ(GetOptionList(oneOf, list), EFI_SUCCESS);
  ASSERT_EQ(list.count, 2u);
  EXPECT_EQ(list.strings[0], 101);
  EXPECT_EQ(list.strings[1], 102);
  FreeOptionList(list);
}

// A post manager that records the boxes it is asked to show.
struct BoxRecorder {
  static inline std::vector<std::pair<std::u16string, std::u16string>> boxes;
  static EFI_STATUS EFIAPI Show(const CHAR16* title, const CHAR16* text, UINT8, UINT8*) {
    boxes.emplace_back(reinterpret_cast<const char16_t*>(title), reinterpret_cast<const char16_t*>(text));
    return EFI_SUCCESS;
  }
  static inline POST_MANAGER_PROTOCOL protocol{};
  static EFI_STATUS EFIAPI Locate(const EFI_GUID* guid, void*, void** interface) {
    if (*guid != POST_MANAGER_PROTOCOL_GUID) return EFI_NOT_FOUND;
    protocol.ShowPostMessageBox = Show;
    *interface = &protocol;
    return EFI_SUCCESS;
  }
};

TEST_F(ControlConditionsTest, ANoSubmitIfThatHoldsStopsTheSaveWithItsMessage) {
  IfrBuilder ifr;
  ifr.Numeric({.questionId = 1, .varStoreId = 1}, 0, 9, 1, 1);
  const UINTN check = ifr.Here();
  ifr.NoSubmitIf(60, Eq(This(), Uint8(5))).End();
  ifr.End();
  UseIfr(ifr);
  SetString(60, u"Five is not allowed");
  const UINT32 unbound = AddPage(0);  // pages without a form set are not checked
  AddControl(unbound, ControlType::NoSubmitCheck, 1, nullptr, 1).Condition = AddressOf(At(check));
  const UINT32 page = AddPage();
  AddControl(page, ControlType::Numeric, 1, At(0), 1);
  AddControl(page, ControlType::NoSubmitCheck, 1, nullptr, 1).Condition = AddressOf(At(check));
  EXPECT_EQ(EvaluateControlCondition(pages_[page].controls[1]), R::NoSubmit);

  // Without a post manager nothing can be shown.
  EXPECT_FALSE(CheckNoSubmitIf());
  LibraryServices.BootServices->LocateProtocol = BoxRecorder::Locate;
  BoxRecorder::boxes.clear();
  EXPECT_TRUE(CheckNoSubmitIf());
  ASSERT_EQ(BoxRecorder::boxes.size(), 1u);
  EXPECT_EQ(BoxRecorder::boxes[0].second, u"Five is not allowed");

  SetVariable(1, {4});
  EXPECT_FALSE(CheckNoSubmitIf());
  EXPECT_EQ(BoxRecorder::boxes.size(), 1u);
}

}  // namespace

namespace {

using namespace ifr;

// The expressions of a standard-map page, over question 1 (value 5).
class StandardMapTest : public FormsModelTest {
 protected:
  void SetUp() override {
    FormsModelTest::SetUp();
    SetVariable(1, {5});
  }
  // A READ of the expression, behind the question; gives the result.
  EFI_HII_VALUE Read(const Expr& e) {
    IfrBuilder ifr;
    ifr.Numeric({.questionId = 1, .varStoreId = 1}, 0, 9, 1, 1).End();
    const UINTN read = ifr.Here();
    ifr.Opcode(IfrOpcode::Read, {}, true).Raw(e.bytes).End();
    UseIfr(ifr);
    pages_.clear();
    AddControl(AddPage(), ControlType::Numeric, 1, At(0), 1);
    EFI_HII_VALUE result{};
    EXPECT_EQ(EvaluateStandardMapExpression(At(read + sizeof(IfrOpHeader)), pages_[0].controls[0], result),
              EFI_SUCCESS);
    return result;
  }
};

TEST_F(StandardMapTest, EvaluatesTheMapOperators) {
  struct Case {
    const char* name;
    Expr expr;
    HiiValueType type;
    UINT64 number;
  };
  const Case cases[] = {
      {"This", This(), HiiValueType::Uint64, 5},
      {"Arithmetic", Binary(IfrOpcode::Multiply, This(), Uint8(3)), HiiValueType::Uint64, 15},
      {"Comparison", Binary(IfrOpcode::GreaterThan, This(), Uint8(4)), HiiValueType::Uint8, 1},
      {"ConditionalTakesTheFirstWhenTheConditionHolds",
       Ternary(IfrOpcode::Conditional, Binary(IfrOpcode::Equal, This(), Uint8(5)), Uint8(7), Uint8(9)),
       HiiValueType::Uint8, 7},
      {"MapPicksThePairThatMatches",
       Sequence({This(), Expr{{0x22, 0x82}}, Uint8(4), Uint8(40), Uint8(5), Uint8(50), Expr{{0x29, 0x02}}}),
       HiiValueType::Uint8, 50},
      {"UndefinedGivesUp", Sequence({This(), Op(IfrOpcode::Undefined)}), HiiValueType::MapUndefined, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const EFI_HII_VALUE v = Read(k.expr);
    EXPECT_EQ(v.Type, k.type);
    if (k.type != HiiValueType::MapUndefined) EXPECT_EQ(NumberOf(v), k.number);
  }
}

}  // namespace
