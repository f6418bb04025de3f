// Readers of question opcodes over opcodes written by the IFR builder.
#include "engine/ifr_access.h"

#include "tests/host/engine/forms_model.h"

namespace {

using namespace ifr;

class IfrAccessTest : public FormsModelTest {};

TEST_F(IfrAccessTest, ReadsLimitsAtTheOffsetsOfEachNumericSize) {
  IfrBuilder ifr;
  const UINTN n8 = ifr.Here();
  ifr.Numeric({.prompt = 7, .help = 8}, 1, 200, 5, 0).End();
  const UINTN n32 = ifr.Here();
  ifr.Numeric({}, 0x10, 0x7FFFFFFF, 0x1000, 2).End();
  const UINTN n64 = ifr.Here();
  ifr.Numeric({}, 3, 0x1122334455667788, 9, 3).End();
  UseIfr(ifr);
  struct Case {
    UINTN at;
    UINT64 min, max, step;
    UINT16 width;
  } cases[] = {{n8, 1, 200, 5, 1}, {n32, 0x10, 0x7FFFFFFF, 0x1000, 4}, {n64, 3, 0x1122334455667788, 9, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetQuestionMinimum(At(c.at)), c.min);
    EXPECT_EQ(GetQuestionMaximum(At(c.at)), c.max);
    EXPECT_EQ(GetQuestionStep(At(c.at)), c.step);
    EXPECT_EQ(GetQuestionWidth(At(c.at)), c.width);
  }
  EXPECT_EQ(GetPromptStringId(At(n8)), 7);
  EXPECT_EQ(GetHelpStringId(At(n8)), 8);
}

TEST_F(IfrAccessTest, GivesStringIdsOnlyWhereTheOpcodeHasThem) {
  IfrBuilder ifr;
  const UINTN subtitle = ifr.Here();
  ifr.Subtitle(11, 12);
  const UINTN text = ifr.Here();
  ifr.Text(13, 14);
  const UINTN form = ifr.Here();
  ifr.Form(1, 15).End();
  UseIfr(ifr);
  EXPECT_EQ(GetPromptStringId(At(subtitle)), 0);
  EXPECT_EQ(GetTitleStringId(At(subtitle)), 11);
  EXPECT_EQ(GetPromptStringId(At(text)), 0);
  EXPECT_EQ(GetHelpStringId(At(text)), 14);
  EXPECT_EQ(GetTitleStringId(At(form)), 15);
  EXPECT_EQ(GetHelpStringId(nullptr), 0);
}

TEST_F(IfrAccessTest, WidthsByQuestionAndByControl) {
  IfrBuilder ifr;
  const UINTN list = ifr.Here();
  ifr.OrderedList({.varOffset = 6}, 5).End();
  const UINTN string = ifr.Here();
  ifr.String({}, 1, 20).End();
  const UINTN password = ifr.Here();
  ifr.Password({}, 6, 16).End();
  const UINTN date = ifr.Here();
  ifr.Date({}).End();
  UseIfr(ifr);
  const UINT32 page = AddPage();
  EXPECT_EQ(GetQuestionWidth(At(list)), 0);
  EXPECT_EQ(GetControlValueWidth(AddControl(page, ControlType::OrderedList, 1, At(list))), 5);
  EXPECT_EQ(GetQuestionVarOffset(At(list)), 6);
  EXPECT_EQ(GetQuestionWidth(At(string)), 40);
  EXPECT_EQ(GetQuestionMaximum(At(string)), 20u);
  EXPECT_EQ(GetQuestionWidth(At(password)), 32);
  EXPECT_EQ(GetQuestionMinimum(At(password)), 6u);
  EXPECT_EQ(GetQuestionWidth(At(date)), 4);
}

// A question cut short by the end of its package reads as nothing.
TEST_F(IfrAccessTest, ATruncatedOpcodeReadsAsZero) {
  IfrBuilder ifr;
  ifr.Numeric({.prompt = 7}, 1, 200, 5, 1).End();
  ifr::Bytes cut = ifr.Bytes();
  cut.resize(12);
  ifr_ = cut;
  EXPECT_EQ(GetPromptStringId(At(0)), 0);
  EXPECT_EQ(GetQuestionMaximum(At(0)), 0u);
}

TEST_F(IfrAccessTest, ConditionLengthSpansTheNextOpcodeAndItsScope) {
  IfrBuilder ifr;
  ifr.SuppressIf(True()).OneOf({}).Option(1, 0).End().End();
  UseIfr(ifr);
  // SUPPRESS_IF (2) + the TRUE behind it (2); TRUE has no scope.
  EXPECT_EQ(ConditionLength(At(0)), 4u);
  EXPECT_EQ(ConditionLength(At(2)), 0u);
}

TEST_F(IfrAccessTest, NvramVariablesByFlagOrIndex) {
  VariableRecord hii{};
  VariableRecord uefi{};
  uefi.StoreFlags = kVariableUefi;
  for (UINT32 index : {1u, 15u, 22u, 25u, 47u, 54u}) EXPECT_TRUE(IsNvramVariable(index, hii)) << index;
  for (UINT32 index : {0u, 16u, 21u, 26u, 46u, 55u}) EXPECT_FALSE(IsNvramVariable(index, hii)) << index;
  EXPECT_TRUE(IsNvramVariable(30, uefi));
}

}  // namespace
