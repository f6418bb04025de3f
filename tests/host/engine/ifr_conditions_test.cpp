// Options of choice questions and the condition scopes by which the
// board's forms mark their special controls, over a small model of the
// engine's tables.
#include "engine/ifr_conditions.h"

#include <cstring>

#include "engine/engine.h"
#include "engine/ifr_copies.h"
#include "engine/ifr_options.h"
#include "tests/host/engine/forms_model.h"

namespace {

using namespace ifr;

class OptionsTest : public FormsModelTest {
 protected:
  void TearDown() override {
    FreeOptionList(list);
    FormsModelTest::TearDown();
  }
  OptionList list;
};

TEST_F(OptionsTest, ListsTheOptionsOfAOneOfInScopeOrderAndGrowsPastTen) {
  IfrBuilder ifr;
  ifr.OneOf({.questionId = 9, .flags = kQuestionCallback}, 1);
  for (UINT16 i = 0; i < 12; ++i) ifr.Option(static_cast<EFI_STRING_ID>(100 + i), 1000 + i, IfrValueType::Uint16);
  ifr.End();
  UseIfr(ifr);
  const UINT32 page = AddPage();
  const ControlRecord& oneOf = AddControl(page, ControlType::OneOf, 9, At(0));
  ASSERT_EQ(GetOptionList(oneOf, list), EFI_SUCCESS);
  ASSERT_EQ(list.count, 12u);
  for (UINTN i = 0; i < 12; ++i) {
    EXPECT_EQ(list.strings[i], 100 + i);
    EXPECT_EQ(list.values[i], 1000 + i);
  }
  EXPECT_EQ(list.interactive, 1);
  EXPECT_EQ(list.questionId, 9);
  // Asking again frees the arrays of the first answer (the model counts blocks).
  ASSERT_EQ(GetOptionList(oneOf, list), EFI_SUCCESS);
  EXPECT_EQ(list.count, 12u);
  UINT8 type = 0xAA, width = 0xAA;
  GetFirstOptionType(oneOf, &type, &width);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(width, 2);
}

TEST_F(OptionsTest, GivesACheckBoxTheEnginesTwoOptions) {
  IfrBuilder ifr;
  ifr.CheckBox({.questionId = 3}).End();
  UseIfr(ifr);
  const ControlRecord& box = AddControl(AddPage(), ControlType::CheckBox, 3, At(0));
  ASSERT_EQ(GetOptionList(box, list), EFI_SUCCESS);
  ASSERT_EQ(list.count, 2u);
  EXPECT_EQ(list.strings[0], kEngineDisabledString);
  EXPECT_EQ(list.strings[1], kEngineEnabledString);
  EXPECT_EQ(list.values[1], 1u);
  EXPECT_EQ(list.handle, EngineHiiHandle);
  EXPECT_EQ(list.interactive, 0);
}

TEST_F(OptionsTest, LeavesTheTypeAloneWithoutAnyOption) {
  IfrBuilder ifr;
  ifr.OneOf({.questionId = 3}).End();
  UseIfr(ifr);
  const ControlRecord& oneOf = AddControl(AddPage(), ControlType::OneOf, 3, At(0));
  UINT8 type = 0xAA, width = 0xBB;
  GetFirstOptionType(oneOf, &type, &width);
  EXPECT_EQ(type, 0xAA);
  EXPECT_EQ(width, 0xBB);
}

class ConditionsTest : public FormsModelTest {};

TEST_F(ConditionsTest, ComparesTheInnermostSuppressIfThatIsOpenAtThePosition) {
  IfrBuilder ifr;
  ifr.SuppressIf(EqIdVal(1, 11));
  const UINTN first = ifr.Here();
  ifr.Text(1);
  ifr.SuppressIf(Or(EqIdVal(2, 22), EqIdVal(3, 33)));
  const UINTN inner = ifr.Here();
  ifr.Text(2).End();
  const UINTN afterInner = ifr.Here();
  ifr.Text(3).End();
  const UINTN outside = ifr.Here();
  ifr.Text(4);
  const UINTN grayOut = ifr.Here();
  ifr.GrayOutIf(EqIdVal(1, 5));
  const UINTN grayed = ifr.Here();
  ifr.Text(5).End();
  UseIfr(ifr);
  EXPECT_EQ(GetSuppressIfCompareValue(At(0), At(first)), 11);
  EXPECT_EQ(GetSuppressIfCompareValue(At(0), At(inner)), 22);
  // The last SUPPRESS_IF that starts before the position counts, closed or not.
  EXPECT_EQ(GetSuppressIfCompareValue(At(0), At(afterInner)), 22);
  EXPECT_EQ(GetSuppressIfCompareValue(At(0), At(outside)), kNoCompareValue);
  EXPECT_EQ(GetSuppressIfCompareValue(At(grayOut), At(grayed)), kNoCompareValue);
}

TEST_F(ConditionsTest, FindsTheVariableOfTheComparedQuestionThroughOneNot) {
  IfrBuilder ifr;
  const UINTN oneNot = ifr.Here();
  // The NOT stands before the comparison in these conditions' bytes.
  ifr.GrayOutIf(Sequence({Op(IfrOpcode::Not), EqIdVal(7, 1)})).Text(1).End();
  const UINTN twoNots = ifr.Here();
  ifr.GrayOutIf(Sequence({Op(IfrOpcode::Not), Op(IfrOpcode::Not), EqIdVal(7, 1)})).Text(2).End();
  const UINTN list = ifr.Here();
  ifr.SuppressIf(EqIdValList(8, {4, 5})).Text(3).End();
  const UINTN question = ifr.Here();
  ifr.Numeric({.questionId = 7}, 0, 9, 1).End();
  UseIfr(ifr);
  const UINT32 here = AddPage(kModelHandle);
  const UINT32 elsewhere = AddPage(kModelHandle);
  const UINT32 otherHandle = AddPage(kModelHandle + 1);
  AddControl(elsewhere, ControlType::Numeric, 8, At(question), 12);
  AddControl(otherHandle, ControlType::Numeric, 7, At(question), 99);
  AddControl(here, ControlType::Numeric, 7, At(question), 4);
  ControlRecord c = AddControl(here, ControlType::Text, 0, At(oneNot + 2 + 6 + 2 + 2));
  c.Condition = AddressOf(At(oneNot));
  EXPECT_EQ(FindConditionVariable(c), 4u);
  c.Condition = AddressOf(At(twoNots));
  EXPECT_EQ(FindConditionVariable(c), 0u);
  c.Condition = AddressOf(At(list));
  EXPECT_EQ(FindConditionVariable(c), 12u);  // on another page of the same package list
}

TEST_F(ConditionsTest, GivesTheCompareValueOnlyForAVariableWithASpecialRow) {
  const EFI_GUID special = {0x51515151, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  variableRecords_.resize(6);
  variableRecords_[5].Guid = special;
  IfrBuilder ifr;
  ifr.Numeric({.questionId = 7}, 0, 9, 1).End();
  const UINTN value = ifr.Here();
  ifr.SuppressIf(EqIdVal(7, 3));
  const UINTN valueOpcode = ifr.Here();
  ifr.Action({.questionId = 20}).End();
  const UINTN list = ifr.Here();
  ifr.SuppressIf(EqIdValList(7, {kListTemplateValue, 2}));
  const UINTN listOpcode = ifr.Here();
  ifr.Action({.questionId = 21}).End();
  UseIfr(ifr);
  const UINT32 page = AddPage();
  AddControl(page, ControlType::Numeric, 7, At(0), 5);
  ControlRecord byValue = AddControl(page, ControlType::Action, 20, At(valueOpcode));
  byValue.Condition = AddressOf(At(value));
  ControlRecord byList = AddControl(page, ControlType::Action, 21, At(listOpcode));
  byList.Condition = AddressOf(At(list));
  const UINT8* row = nullptr;
  EXPECT_EQ(GetConditionCompareValue(byValue, &row), kNoConditionValue);  // no special row yet
  specialRows_.push_back({special, std::vector<UINT8>(104)});
  EXPECT_EQ(GetConditionCompareValue(byValue, &row), 3);
  EXPECT_EQ(row, specialRows_[0].second.data());
  EXPECT_EQ(GetConditionCompareValue(byList, &row), kListTemplateValue);
}

TEST_F(ConditionsTest, ClonesTheConditionAndTheOpcodeWithRoomForOptions) {
  IfrBuilder ifr;
  ifr.SuppressIf(EqIdVal(7, 3));
  const UINTN opcode = ifr.Here();
  ifr.OneOf({.questionId = 20}).Option(1, 0).End().End();
  UseIfr(ifr);
  ControlRecord c = AddControl(AddPage(), ControlType::OneOf, 20, At(opcode));
  c.Condition = AddressOf(At(0));
  UINT8* copy = CloneControlIfr(4, c);
  ASSERT_NE(copy, nullptr);
  const UINTN opcodeLength = At(opcode)[1] & kIfrLengthMask;
  EXPECT_EQ(OpcodeOf(c), copy);
  EXPECT_EQ(ConditionOf(c), copy - opcode);
  EXPECT_EQ(std::memcmp(ConditionOf(c), At(0), opcode + opcodeLength), 0);
  EXPECT_EQ(copy[opcodeLength], 0);  // the option room starts empty
  EXPECT_EQ(PackageBytesFrom(OpcodeOf(c)).data(), OpcodeOf(c)) << "the copy reads like a package";
  FreeIfrCopy(const_cast<UINT8*>(ConditionOf(c)));
  EXPECT_TRUE(PackageBytesFrom(copy).empty());
}

}  // namespace
